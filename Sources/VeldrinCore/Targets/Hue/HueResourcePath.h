#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldrin {

// Where a mapping's Hue resource lives on the bridge: "lights/<id>" for a light, "groups/<n>"
// for a room, a zone or all lights. Built from the mapping's stored id ("12", "group:5").
struct HueResourcePath {
    std::string path;
    bool isGroup = false;

    // The path of a stored resource id, white space around it ignored; none when it names
    // no resource. Only digits are taken as a light id or group number, so a stored text
    // like "1/../../groups/0" can never steer a request to another resource.
    static std::optional<HueResourcePath> parse(std::string_view parameter);

    bool operator==(const HueResourcePath&) const = default;
};

}  // namespace veldrin
