#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Conduo/Control.h"
#include "Conduo/Update.h"
#include "VeldrinCore/Foundation/Json.h"

namespace conduo {

// The protocol version this package speaks, in hellos and announcements.
inline constexpr int conduoProtocolVersion = 3;

// The identity a side states in its first line.
struct Hello {
    std::string app;  // the sender's application id
    std::string name;
    std::optional<std::string> version;
    std::optional<int> protocolVersion;
    // The consumer repeats here the key of the provider's announcement.
    std::optional<std::string> key;

    bool operator==(const Hello&) const = default;
};

// One wire message: one line of compact JSON with a "type" member.
struct Message {
    struct Controls {
        std::vector<Control> controls;
        bool operator==(const Controls&) const = default;
    };
    struct Meter {
        std::string id;
        std::vector<double> levels;  // dB
        bool operator==(const Meter&) const = default;
    };
    struct Turn {
        std::string id;
        std::optional<double> value;
        std::optional<int> steps;
        bool operator==(const Turn&) const = default;
    };
    struct Press {
        std::string id;
        bool down = true;
        bool operator==(const Press&) const = default;
    };
    struct MeterSubscribe {
        std::string id;
        bool on = true;
        bool operator==(const MeterSubscribe&) const = default;
    };
    struct Error {
        std::string message;
        bool operator==(const Error&) const = default;
    };
    // A type this package doesn't know; never built for sending, and a reader ignores it.
    struct Unknown {
        std::string type;
        bool operator==(const Unknown&) const = default;
    };

    using Payload =
        std::variant<Hello, Controls, Update, Meter, Turn, Press, MeterSubscribe, Error, Unknown>;

    // A line that is JSON but breaks the message rules; `description` is the whole text the
    // reader sends back in its "error" line.
    struct DecodeError {
        std::string description;
        bool operator==(const DecodeError&) const = default;
    };
    // A line that is not a JSON object or array at all; the reader answers "Unreadable line".
    struct Unparsable {
        bool operator==(const Unparsable&) const = default;
    };
    using Decoded = std::variant<Message, DecodeError, Unparsable>;

    Payload payload;

    // The "type" text of this message.
    std::string_view type() const;

    // The JSON object of the message's line.
    veldrin::Json jsonObject() const;
    // One element of a "controls" array.
    static veldrin::Json json(const Control& control);
    // How every double goes on the wire: finite as itself, NaN and infinities as the integer 0.
    static veldrin::Json number(double value);
    // The whole line: compact JSON with sorted keys, the solidus unescaped, and a line feed.
    std::string encoded() const;

    // Reads one line (without its line feed). Pure; builds nothing partial.
    static Decoded decode(std::string_view line);
    // Reads one element of a "controls" array; none when it is not a usable control.
    static std::optional<Control> control(const veldrin::Json& element);

    bool operator==(const Message&) const = default;
};

}  // namespace conduo
