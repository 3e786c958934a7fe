#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/UA/UAControl.h"

namespace veldrin {

// A plug-in inserted on a channel: its number under the channel's "effects", its name (with a
// leading "UAD " removed) and its parameters in number order.
struct UAInsert {
    struct Parameter {
        std::int64_t index = 0;
        std::string name;
        bool operator==(const Parameter&) const = default;
    };

    std::int64_t slot = 0;
    std::string name;
    std::vector<Parameter> parameters;
    bool operator==(const UAInsert&) const = default;
};

// One UAD Console channel as the channel catalog lists it: its UA Mixer Engine path (also its
// identity), its name and kind, its device, the names of its sends (whose positions from 0 are
// their numbers in control paths, "sends/<n>/…"), its preamp and its plug-ins. It derives the
// controls a turn or a press can drive.
struct UAChannel {
    enum class Kind { input, aux, monitor };

    std::string path;
    std::string name;
    Kind kind = Kind::input;
    std::string deviceName;
    std::vector<std::string> sends;
    bool isHidden = false;
    bool hasPreamp = false;
    std::vector<std::string> preampSwitches;  // a subset of Pad, LowCut, Phase, HiZ, in order
    std::vector<UAInsert> inserts;
    bool operator==(const UAChannel&) const = default;

    const std::string& id() const { return path; }
    // "/devices/<d>" of the channel's path.
    std::string devicePath() const;
    // The controls a turn can drive, and the switches a press can toggle, in offer order.
    std::vector<UAControl> turnOptions() const;
    std::vector<UAControl> pushOptions() const;
    // The controls a channel starts with when it is chosen: its first turn option and "Mute".
    std::pair<std::string, std::string> defaultControls() const;
};

template <>
struct EnumTable<UAChannel::Kind> {
    static constexpr std::array<EnumEntry<UAChannel::Kind>, 3> entries{{
        {UAChannel::Kind::input, "input", "Input"},
        {UAChannel::Kind::aux, "aux", "Aux"},
        {UAChannel::Kind::monitor, "monitor", "Monitor"},
    }};
};

// The JSON form of the channel cache: every key written, every key required.
template <>
struct JsonCoding<UAInsert::Parameter> {
    static Json encode(const UAInsert::Parameter& value);
    static UAInsert::Parameter decode(const Json& json, const std::string& path);
};
template <>
struct JsonCoding<UAInsert> {
    static Json encode(const UAInsert& value);
    static UAInsert decode(const Json& json, const std::string& path);
};
template <>
struct JsonCoding<UAChannel> {
    static Json encode(const UAChannel& value);
    static UAChannel decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
