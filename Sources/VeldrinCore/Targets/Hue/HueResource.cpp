#include "VeldrinCore/Targets/Hue/HueResource.h"

namespace veldrin {
namespace {

const Json& memberObject(const Json& object, const char* key) {
    static const Json empty = Json::object();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

std::string lowerCasedType(const Json& light) {
    if (!light.is_object()) return {};
    auto it = light.find("type");
    if (it == light.end() || !it->is_string()) return {};
    std::string type = it->get<std::string>();
    for (char& c : type) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return type;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

std::string HueResource::id() const {
    return kind == Kind::light ? hueID : "group:" + hueID;
}

HueResource HueResource::allLights() {
    return HueResource{Kind::all, "0", "All Hue lights", std::nullopt, std::nullopt};
}

std::set<HueControl> HueResource::supportsOf(const Json& light) {
    const std::string type = lowerCasedType(light);
    const Json& control = memberObject(memberObject(light, "capabilities"), "control");
    const Json& state = memberObject(light, "state");

    const bool hasColor =
        control.contains("colorgamut") || state.contains("hue") || contains(type, "color light");
    const bool hasTemperature =
        control.contains("ct") || state.contains("ct") || contains(type, "temperature");
    const bool isExtended = contains(type, "extended color");

    using C = HueControl;
    if (hasTemperature) {
        if (hasColor) return {C::brightness, C::color, C::saturation, C::temperature};
        return {C::brightness, C::temperature};
    }
    if (hasColor) {
        if (isExtended) return {C::brightness, C::color, C::saturation, C::temperature};
        return {C::brightness, C::color, C::saturation};
    }
    if (isExtended) return {C::brightness, C::temperature};
    if (contains(type, "dimmable") || state.contains("bri")) return {C::brightness};
    return {};
}

Json JsonCoding<HueResource>::encode(const HueResource& resource) {
    JsonObjectWriter writer;
    writer.set("kind", resource.kind).set("hueID", resource.hueID).set("name", resource.name);
    writer.set("lightIDs", resource.lightIDs);
    if (resource.supports) {
        writer.set("supports",
                   std::vector<HueControl>(resource.supports->begin(), resource.supports->end()));
    }
    return writer.take();
}

HueResource JsonCoding<HueResource>::decode(const Json& json, const std::string& path) {
    JsonObjectReader reader(json, path);
    HueResource resource;
    resource.kind = reader.required<HueResource::Kind>("kind");
    resource.hueID = reader.required<std::string>("hueID");
    resource.name = reader.required<std::string>("name");
    resource.lightIDs = reader.optional<std::vector<std::string>>("lightIDs");
    if (auto supports = reader.optional<std::vector<HueControl>>("supports")) {
        resource.supports = std::set<HueControl>(supports->begin(), supports->end());
    }
    return resource;
}

}  // namespace veldrin
