#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// One light, room or zone of the paired Hue bridge, or the entry standing for all its lights.
struct HueResource {
    enum class Kind {
        light,  // `hueID` is its key under "lights"
        room,   // a group of type "Room"; `hueID` is its key under "groups"
        zone,   // a group of type "Zone"
        all,    // the bridge's group 0
    };

    Kind kind = Kind::light;
    std::string hueID;
    std::string name;
    // A room's or zone's lights in the bridge's order; absent for lights and all lights.
    std::optional<std::vector<std::string>> lightIDs;
    // The controls it can take; absent when none were derived.
    std::optional<std::set<HueControl>> supports;

    // What a mapping stores: a light's `hueID`, else "group:" + `hueID`.
    std::string id() const;
    // A known, empty set of controls: an on/off device.
    bool isOnOffOnly() const { return supports && supports->empty(); }

    // The entry for the bridge's group 0, which every listing starts with.
    static HueResource allLights();

    // The controls a light offers, read from its object in the bridge's "lights" reply. Only
    // the presence of keys counts, never their values.
    static std::set<HueControl> supportsOf(const Json& light);

    bool operator==(const HueResource&) const = default;
};

template <>
struct EnumTable<HueResource::Kind> {
    using E = HueResource::Kind;
    static constexpr std::array<EnumEntry<E>, 4> entries{{
        {E::light, "light", "Light"},
        {E::room, "room", "Room"},
        {E::zone, "zone", "Zone"},
        {E::all, "all", "All lights"},
    }};
};
static_assert(isInDeclarationOrder<HueResource::Kind>());

// The cached form: "kind", "hueID" and "name" required; "lightIDs" and "supports" optional.
template <>
struct JsonCoding<HueResource> {
    static Json encode(const HueResource& resource);
    static HueResource decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
