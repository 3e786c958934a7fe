#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterEncoderType.h"
#include "VeldrinCore/Drivers/Twister/TwisterSideButtonFunction.h"
#include "VeldrinCore/Drivers/Twister/TwisterSwitchAction.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// The Midi Fighter Twister's own configuration as last read from it: its global settings,
// one record per knob, and when the read finished. Numbers are kept exactly as the Twister
// reports them; channel numbers are 1–16.
struct TwisterSettings {
    using SwitchAction = TwisterSwitchAction;
    using EncoderType = TwisterEncoderType;
    using SideButtonFunction = TwisterSideButtonFunction;

    // The knobs over the Twister's four banks.
    static constexpr int knobCount = 64;

    // Every field but `sideButtons` is absent when the Twister's reply did not carry it.
    struct Global {
        std::optional<int> systemChannel;  // side buttons and banks
        std::optional<bool> sideButtonsAreBanked;
        std::vector<std::optional<SideButtonFunction>> sideButtons;  // six when read
        std::optional<int> rgbBrightness;                            // switch LEDs, 0–127
        std::optional<int> indicatorBrightness;                      // rings, 0–127
        std::optional<int> ringAnimationChannel;
        std::optional<int> switchAnimationChannel;
        std::optional<bool> bankAnimations;

        friend bool operator==(const Global&, const Global&) = default;
    };

    struct Knob {
        bool hasDetent;
        int sensitivity;
        SwitchAction switchAction;
        int switchChannel;
        int switchNumber;
        int encoderChannel;
        int encoderNumber;
        EncoderType encoderType;
        int activeColor;  // Twister colour values; 0 is black
        int inactiveColor;
        int detentColor;
        std::optional<RingStyle> ringStyle;  // absent for a style outside the four known ones
        bool isSuperKnob;
        std::optional<int> shiftChannel;  // while a side button set to Shift is held

        // The push switch sends MIDI, so presses reach this program.
        bool switchSendsMIDI() const { return switchAction.isMidi(); }

        friend bool operator==(const Knob&, const Knob&) = default;
    };

    Global global;
    // Index = slot 0–63 (bank × 16 + knob in the bank); absent for a knob whose settings did
    // not arrive.
    std::vector<std::optional<Knob>> knobs;
    // When the read finished, in seconds since 2001-01-01 00:00:00 UTC.
    double readAt = 0;

    friend bool operator==(const TwisterSettings&, const TwisterSettings&) = default;
};

// {"global": {...}, "knobs": [..., null, ...], "readAt": <seconds since 2001>}; strict.
template <>
struct JsonCoding<TwisterSettings> {
    static Json encode(const TwisterSettings& settings);
    static TwisterSettings decode(const Json& json, const std::string& path);
};

// Absent fields are left out; "sideButtons" is always written and required.
template <>
struct JsonCoding<TwisterSettings::Global> {
    static Json encode(const TwisterSettings::Global& global);
    static TwisterSettings::Global decode(const Json& json, const std::string& path);
};

// Every key is required but "ringStyle" and "shiftChannel", which are left out when absent.
template <>
struct JsonCoding<TwisterSettings::Knob> {
    static Json encode(const TwisterSettings::Knob& knob);
    static TwisterSettings::Knob decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
