#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "VeldrinCore/Foundation/Json.h"

namespace conduo {

struct Update;

// One control a provider offers: a level, an endless stepper, a switch, a button, a meter, or
// a kind this package doesn't know (kept as its text so it survives reading and writing).
struct Control {
    // An open, text-backed kind: any text is a kind, compared by its text.
    class Kind {
      public:
        Kind() = default;
        explicit Kind(std::string rawValue) : rawValue_(std::move(rawValue)) {}

        static Kind level() { return Kind("level"); }
        static Kind steps() { return Kind("steps"); }
        static Kind toggle() { return Kind("toggle"); }
        static Kind button() { return Kind("button"); }
        static Kind meter() { return Kind("meter"); }
        // The kinds this package knows, in order.
        static const std::array<Kind, 5>& known();

        const std::string& rawValue() const { return rawValue_; }
        bool isKnown() const;
        // Moved by "turn" lines: levels and steps.
        bool turns() const { return rawValue_ == "level" || rawValue_ == "steps"; }
        // Takes "press" lines: every known kind but the meter.
        bool presses() const { return isKnown() && rawValue_ != "meter"; }

        friend bool operator==(const Kind&, const Kind&) = default;

      private:
        std::string rawValue_;
    };

    std::string id;
    std::string name;
    Kind kind;
    std::optional<double> value;
    std::optional<std::string> text;
    std::optional<bool> on;
    std::optional<std::string> group;
    std::optional<int> channels;
    bool readOnly = false;

    // A control whose name falls back to its id when none is given.
    static Control make(std::string id, std::optional<std::string> name, Kind kind,
                        std::optional<double> value = std::nullopt,
                        std::optional<std::string> text = std::nullopt,
                        std::optional<bool> on = std::nullopt,
                        std::optional<std::string> group = std::nullopt,
                        std::optional<int> channels = std::nullopt, bool readOnly = false);

    // A kind that turns, on a control that may be turned.
    bool isTurnable() const { return kind.turns() && !readOnly; }
    // What the control is, without its state (value, text and on/off removed).
    Control definition() const;
    // Applies a change of this control (the caller matched the ids): value limited to 0…1,
    // text left, cleared or set (cleaned), on/off replaced, a name that cleans to something.
    void apply(const Update& update);

    bool operator==(const Control&) const = default;
};

}  // namespace conduo

// Keyed coding of a control for storing provider records. Reading cleans nothing; whoever
// owns the records tidies them.
template <>
struct veldrin::JsonCoding<conduo::Control> {
    static Json encode(const conduo::Control& control);
    static conduo::Control decode(const Json& json, const std::string& path);
};
