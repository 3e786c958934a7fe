#pragma once

#include <optional>
#include <string>
#include <variant>

namespace veldrin {

// Whether a device link is bound to a device, and the names of the ports it uses.
class MIDIConnectionState {
  public:
    // Bound to a device: the display names of its first connected source and of its
    // destination; at least one is present.
    struct Connected {
        std::optional<std::string> input;
        std::optional<std::string> output;
        bool operator==(const Connected&) const = default;
    };
    struct Disconnected {
        bool operator==(const Disconnected&) const = default;
    };

    MIDIConnectionState() : value_(Disconnected{}) {}
    static MIDIConnectionState connected(std::optional<std::string> input,
                                         std::optional<std::string> output) {
        return MIDIConnectionState(Connected{std::move(input), std::move(output)});
    }
    static MIDIConnectionState disconnected() { return MIDIConnectionState(); }

    bool isConnected() const { return std::holds_alternative<Connected>(value_); }
    // The port names while connected, else nothing.
    const Connected* connection() const { return std::get_if<Connected>(&value_); }

    // For people: "connected (in: <input>, out: <output>)" with "–" for an absent name, or
    // "disconnected".
    std::string summary() const;
    // The plain form written in the MIDI log's header, e.g.
    // `connected(input: Optional("Twister"), output: nil)` or `disconnected`.
    std::string debugDescription() const;

    bool operator==(const MIDIConnectionState&) const = default;

  private:
    explicit MIDIConnectionState(Connected connected) : value_(std::move(connected)) {}

    std::variant<Connected, Disconnected> value_;
};

}  // namespace veldrin
