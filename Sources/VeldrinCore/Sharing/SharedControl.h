#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

// One control of a shared setup file: where it sits on the exporting controller, its whole
// mapping as the configuration holds it, and the names of the things outside the controller
// that the mapping refers to by identifier, so that the importing computer can find its own.
struct SharedControl {
    using Names = std::map<std::string, std::string>;

    // Keys of `names` (case-sensitive).
    static constexpr std::string_view kHue = "hue";          // Hue light's, room's or zone's name
    static constexpr std::string_view kHueKind = "hueKind";  // "light", "room", "zone" or "all"
    static constexpr std::string_view kHueRoom = "hueRoom";  // the room of a Hue light
    static constexpr std::string_view kUA = "ua";            // UA Console channel's name
    static constexpr std::string_view kOBSGeneric = "obsGeneric";          // "1"
    static constexpr std::string_view kCommandLeftOut = "commandLeftOut";  // "1"
    static constexpr std::string_view kYes = "1";

    std::int64_t bank = 0;     // 0 to the bank count − 1
    std::int64_t control = 0;  // index within the bank, 0 to controls per bank − 1
    bool isShiftLayer = false;
    EncoderMapping mapping;      // its "id" as it was on the exporting computer
    std::optional<Names> names;  // never an empty table when written

    // The key by which Hue references are grouped and matched: "<kind>/<room>/<name>" (kind
    // "light" and room "" when absent), or none without a "hue" entry.
    static std::optional<std::string> hueKey(const std::optional<Names>& names);

    // The entry `key` of `names`, or none.
    static const std::string* name(const std::optional<Names>& names, std::string_view key);

    friend bool operator==(const SharedControl&, const SharedControl&) = default;
};

// "bank", "control", "isShiftLayer" and "mapping" required, "names" optional (an object of
// texts); the mapping is read as the configuration reads it.
template <>
struct JsonCoding<SharedControl> {
    static Json encode(const SharedControl& control);
    static SharedControl decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
