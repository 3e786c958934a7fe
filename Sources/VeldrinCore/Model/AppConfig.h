#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/MappingLayer.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Model/ShiftButton.h"

namespace veldrin {

// One controller's configuration: its MIDI channels, a mapping for every control on both
// layers, learned buttons, LED brightness, bank names, sensitivities and the connection
// settings of the network targets.
//
// Numbering: a control is 0–63 within a bank; a slot (0–255) is one control on one bank,
// laid out in rows of 64 (slots 0–63 hold controls 0–15 of banks 0–3, slots 64–127 controls
// 16–31, …), so a Midi Fighter Twister uses exactly slots 0–63; a layer id (0–511) is the
// slot on the main layer and the slot + 256 on the Shift layer.
struct AppConfig {
    static constexpr int bankCount = 4;
    static constexpr int twisterControlsPerBank = 16;
    static constexpr int encodersPerBank = 64;
    static constexpr int slotCount = 256;
    static constexpr int layerSlotCount = 512;
    static constexpr int wheelItemLimit = 7;
    static constexpr std::string_view twisterDefaultsKey = "VeldrinCore.config.v1";

    static constexpr double kMinimumSensitivity = 0.1;
    static constexpr double kMaximumSensitivity = 10.0;

    std::int64_t encoderChannel = 1;  // MIDI channels are counted from 1
    std::int64_t pushChannel = 2;
    std::int64_t systemChannel = 4;
    bool syncBankToTwister = true;
    // Copies share the mappings an edit leaves alone (see MappingLayer).
    MappingLayer mappings;       // entry s has id s
    MappingLayer shiftMappings;  // entry s has id s + 256
    std::optional<ShiftButton> shiftButton;
    std::optional<ShiftButton> meterButton;
    std::int64_t hardwareShiftChannel = 5;
    std::int64_t rgbBrightness = 127;
    std::int64_t indicatorBrightness = 127;
    NetworkSettings network;
    std::vector<std::string> bankNames;  // four names; blank means the default name
    double knobSensitivity = 1.0;
    double wheelSensitivity = 1.0;

    // The configuration of a controller that was never set up.
    AppConfig();
    // The given main layer, unchanged; every other field at its default.
    explicit AppConfig(std::vector<EncoderMapping> mainLayer);

    static const AppConfig& defaultConfig();

    // Slot arithmetic. `bankOfSlot` and `controlOfSlot` take a slot or a layer id.
    static std::int64_t slot(int bank, int control);
    // Whether `slot` names a control (0–255); slots from outside are checked with this.
    static constexpr bool isSlot(std::int64_t slot) { return slot >= 0 && slot < slotCount; }
    static std::int64_t bankOfSlot(std::int64_t slot);
    static std::int64_t controlOfSlot(std::int64_t slot);

    // The effective mapping of a layer id. A Shift-layer mapping carries the main layer's
    // `encoderCC`, `pushCC`, `pushMode` and `ringStyle`. A layer id outside 0–511 gives the
    // factory record of that number.
    EncoderMapping mapping(std::int64_t layerID) const;

    // Stores `mapping` at the place its `id` names (whole, on either layer). Ids outside
    // 0–511 change nothing.
    void setMapping(const EncoderMapping& mapping);

    // Whether the effective mapping of `layerID` in `other` is built from the very entries it
    // is built from here, so that the two are known to be equal without comparing them.
    bool sharesMapping(const AppConfig& other, std::int64_t layerID) const;

    // Whether the control at `slot` has a Shift function of its own: its Shift-layer mapping
    // has a kind and its main mapping is not locked. False for slots outside 0–255.
    bool hasShiftLayer(std::int64_t slot) const;

    // The main-layer mappings of slots 0–63 (other than `mapping` itself) whose encoder CC
    // or push CC, each clamped into 0–127, equals `mapping`'s, in slot order.
    std::vector<EncoderMapping> conflicts(const EncoderMapping& mapping) const;

    // The bank's name for display: the stored name trimmed, or "Bank n" (counted from 1)
    // when it is blank or there is no such entry.
    std::string bankName(std::int64_t bank) const;

    // All fifteen fields; texts compare as Unicode text.
    friend bool operator==(const AppConfig& a, const AppConfig& b);
};

// The stored document: every field under its own name, the buttons left out when absent.
// Reading is lenient key by key and restores the invariants (two layers of 256 mappings with
// matching ids, four bank names, sensitivities within 0.1–10); only a non-object fails.
template <>
struct JsonCoding<AppConfig> {
    static Json encode(const AppConfig& config);
    static AppConfig decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
