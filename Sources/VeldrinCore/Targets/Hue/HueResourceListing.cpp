#include "VeldrinCore/Targets/Hue/HueResourceListing.h"

#include <algorithm>
#include <map>

#include "VeldrinCore/Targets/Hue/HueNameOrder.h"

namespace veldrin {
namespace {

// An object all of whose members are objects: the shape of "lights" and "groups" replies.
const Json* objectOfObjects(const HueReply& reply) {
    const auto* value = std::get_if<Json>(&reply);
    if (!value || !value->is_object()) return nullptr;
    const bool allObjects =
        std::all_of(value->begin(), value->end(), [](const Json& m) { return m.is_object(); });
    return allObjects ? value : nullptr;
}

const std::string* textMember(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::vector<std::string>> textArray(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return std::nullopt;
    std::vector<std::string> texts;
    for (const Json& element : *it) {
        if (!element.is_string()) return std::nullopt;
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

void appendGroups(const Json& groups, std::vector<HueResource>& resources) {
    for (const auto& [key, group] : groups.items()) {
        const std::string* name = textMember(group, "name");
        const std::string* type = textMember(group, "type");
        if (!name || !type) continue;
        HueResource::Kind kind;
        if (*type == "Room") {
            kind = HueResource::Kind::room;
        } else if (*type == "Zone") {
            kind = HueResource::Kind::zone;
        } else {
            continue;
        }
        resources.push_back(HueResource{kind, key, *name, textArray(group, "lights"), {}});
    }
}

void appendLights(const Json& lights, std::vector<HueResource>& resources) {
    std::map<std::string, std::set<HueControl>> capabilities;
    for (const auto& [key, light] : lights.items()) {
        const std::string* name = textMember(light, "name");
        if (!name) continue;
        auto supports = HueResource::supportsOf(light);
        capabilities[key] = supports;
        resources.push_back(
            HueResource{HueResource::Kind::light, key, *name, std::nullopt, std::move(supports)});
    }
    // A room or zone offers what any of its lights offers.
    for (auto& resource : resources) {
        if (!resource.lightIDs) continue;
        std::set<HueControl> united;
        for (const auto& id : *resource.lightIDs) {
            auto it = capabilities.find(id);
            if (it != capabilities.end()) united.insert(it->second.begin(), it->second.end());
        }
        resource.supports = std::move(united);
    }
}

}  // namespace

std::variant<std::vector<HueResource>, HueAPIError> HueResourceListing::fromReplies(
    const HueReply& lights, const HueReply& groups) {
    std::vector<HueResource> resources{HueResource::allLights()};
    if (const auto* error = std::get_if<HueAPIError>(&groups)) return *error;
    if (const Json* groupObjects = objectOfObjects(groups)) appendGroups(*groupObjects, resources);
    if (const auto* error = std::get_if<HueAPIError>(&lights)) return *error;
    if (const Json* lightObjects = objectOfObjects(lights)) appendLights(*lightObjects, resources);
    sortByHueName(resources);
    return resources;
}

}  // namespace veldrin
