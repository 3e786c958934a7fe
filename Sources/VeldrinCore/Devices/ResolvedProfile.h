#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin {

// A validated device description worked out control by control: every bank's controls with
// the exact MIDI messages they send and receive, tables from an incoming message to its
// controls, the bank-button and bank-select messages and the controller's layout. Making one
// is the only validation a description gets: the constructor either resolves the whole
// description or throws the first `Problem` met.
struct ResolvedProfile {
    // One MIDI message: a channel message (channel 0–15, number 0–127) or a SysEx light whose
    // number is the control's light index and whose template holds the bytes between F0 and F7,
    // with placeholder codes.
    struct Message {
        enum class Kind { cc, note, program, sysex };
        Kind kind = Kind::cc;
        std::uint8_t channel = 0;
        std::uint8_t number = 0;
        std::optional<std::vector<int>> sysex;
        bool operator==(const Message&) const = default;
    };
    struct MessageHash {
        std::size_t operator()(const Message& message) const;
    };

    struct Control {
        DeviceProfile::ControlType type = DeviceProfile::ControlType::knob;
        std::string label;
        std::optional<Message> turn;
        std::optional<DeviceProfile::Encoding> encoding;
        std::vector<Message> presses;
        std::optional<DeviceProfile::Feedback> feedback;
        std::optional<DeviceProfile::PadShape> shape;
        std::optional<Place> place;
        std::vector<Message> shiftPresses;
        std::optional<Message> valueLight;
        std::vector<Message> lights;
        std::optional<DeviceProfile::LightColors> lightColors;
        bool operator==(const Control&) const = default;
    };

    struct LookupEntry {
        int bank = 0;
        int control = 0;
        bool isPress = false;
        bool operator==(const LookupEntry&) const = default;
    };
    struct ShiftLookupEntry {
        int bank = 0;
        int control = 0;
        bool operator==(const ShiftLookupEntry&) const = default;
    };

    // Why a description cannot be used; `what()` is the text the user sees after the file's
    // name.
    class Problem : public std::runtime_error {
      public:
        enum class Kind {
            tooMany,
            banksDiffer,
            badChannel,
            badNumber,
            badLayout,
            noControls,
            emptyMatch,    // a "match" text that would match every port
            reservedName,  // a short name that a built-in controller already uses
        };

        static Problem tooMany(std::string what);
        static Problem banksDiffer(std::string bankName);
        static Problem badChannel(std::int64_t channel);
        static Problem badNumber(std::string what);
        static Problem badLayout(std::string what);
        static Problem noControls();
        static Problem emptyMatch();
        static Problem reservedName(std::string shortName);

        Kind kind() const { return kind_; }
        const std::string& payload() const { return payload_; }
        std::string description() const { return what(); }

      private:
        Problem(Kind kind, std::string payload, const std::string& text)
            : std::runtime_error(text), kind_(kind), payload_(std::move(payload)) {}
        Kind kind_;
        std::string payload_;
    };

    // Placeholder codes of SysEx templates, standing for one byte each.
    static constexpr int kIndexPlaceholder = -1;
    static constexpr int kValuePlaceholder = -2;
    static constexpr int kRedPlaceholder = -3;
    static constexpr int kGreenPlaceholder = -4;
    static constexpr int kBluePlaceholder = -5;

    // The most controls a bank may have, and the short names of the built-in controllers that
    // a description may not take.
    static constexpr int kMaxControlsPerBank = 64;
    static const std::vector<std::string>& builtInShortNames();

    DeviceProfile profile;
    std::optional<std::string> file;             // set by the loader
    std::optional<std::string> replacesBuiltIn;  // set by the loader
    std::vector<Message> bankButtons;
    std::vector<Message> bankSelects;
    std::vector<std::string> bankNames;
    std::vector<std::vector<Control>> banks;
    ControllerLayout layout;
    std::unordered_map<Message, std::vector<LookupEntry>, MessageHash> lookup;
    std::unordered_map<Message, std::vector<ShiftLookupEntry>, MessageHash> shiftLookup;

    // Resolves `description`; with `paired` its `pairs` joins turn and press controls and no
    // drawn face is made. Throws `Problem`.
    ResolvedProfile(const DeviceProfile& description, bool paired);

    // One SysEx text ("F0 7F {index} {value} F7") as the bytes between F0 and F7, placeholders
    // as their codes. Throws `Problem` (badNumber).
    static std::vector<int> sysexTemplate(std::string_view text);
};

}  // namespace veldrin
