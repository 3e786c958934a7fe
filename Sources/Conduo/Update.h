#pragma once

#include <optional>
#include <string>
#include <variant>

namespace conduo {

// A partial change of one control, as a provider reports it.
struct Update {
    // The text change: leave the text alone, clear it, or set a new one. These three stay
    // apart in the record, in equality and on the wire (a missing "text" member, null, or a
    // string).
    struct LeaveText {
        bool operator==(const LeaveText&) const = default;
    };
    struct ClearText {
        bool operator==(const ClearText&) const = default;
    };
    using TextChange = std::variant<LeaveText, ClearText, std::string>;

    std::string id;
    std::optional<double> value{};
    TextChange text = LeaveText{};
    std::optional<bool> on{};
    std::optional<std::string> name{};

    // True when the update changes nothing.
    bool isEmpty() const {
        return !value && std::holds_alternative<LeaveText>(text) && !on && !name;
    }

    bool operator==(const Update&) const = default;
};

}  // namespace conduo
