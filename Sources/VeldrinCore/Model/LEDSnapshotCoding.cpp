#include "VeldrinCore/Model/LEDSnapshot.h"

#include <algorithm>
#include <charconv>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

namespace {

constexpr std::int64_t kHighestCodedRingValue = 127;

int slotNamed(const std::string& name, const std::string& path) {
    int slot = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, slot);
    if (name.empty() || error != std::errc() || stop != end) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, joinJsonPath(path, name),
                            "Could not decode slot number from key " + name + ".");
    }
    return slot;
}

// An object keyed by decimal slot numbers.
template <typename Value, typename ReadValue>
std::map<int, Value> slotMap(const Json& json, const std::string& path, ReadValue readValue) {
    if (!json.is_object()) throwTypeMismatch(path, "Dictionary", json);
    std::map<int, Value> result;
    for (const auto& [name, value] : json.items()) {
        result[slotNamed(name, path)] = readValue(value, joinJsonPath(path, name));
    }
    return result;
}

std::map<int, std::uint8_t> ringsFromJson(const Json& json, const std::string& path) {
    return slotMap<std::uint8_t>(json, path, [](const Json& value, const std::string& at) {
        const auto raw = fromJson<std::int64_t>(value, at);
        return static_cast<std::uint8_t>(std::clamp<std::int64_t>(raw, 0, kHighestCodedRingValue));
    });
}

std::map<int, bool> switchStatesFromJson(const Json& json, const std::string& path) {
    return slotMap<bool>(json, path, [](const Json& value, const std::string& at) {
        return fromJson<bool>(value, at);
    });
}

template <typename Value>
Json slotObject(const std::map<int, Value>& values) {
    Json object = Json::object();
    for (const auto& [slot, value] : values) object[std::to_string(slot)] = value;
    return object;
}

// A member that is present and not null, else nothing.
const Json* presentMember(const JsonObjectReader& reader, std::string_view key) {
    const Json* member = reader.find(key);
    return member && !member->is_null() ? member : nullptr;
}

}  // namespace

LEDSnapshot LEDSnapshot::fromJson(const Json& json, const std::string& path,
                                  const ReadDefaults& defaults) {
    const JsonObjectReader r(json, path);
    LEDSnapshot scene;
    if (auto id = r.optional<Uuid>("id")) {
        scene.id = *id;
    } else if (defaults.newID) {
        scene.id = defaults.newID();
    }
    scene.name = r.optional<std::string>("name").value_or("Scene");
    if (const Json* rings = presentMember(r, "rings")) {
        scene.rings = ringsFromJson(*rings, r.pathOf("rings"));
    }
    if (const Json* states = presentMember(r, "switchStates")) {
        scene.switchStates = switchStatesFromJson(*states, r.pathOf("switchStates"));
    }
    if (auto banks = r.optional<std::vector<std::int64_t>>("banks")) {
        scene.banks.emplace(banks->begin(), banks->end());
    }
    scene.recallsTargets = r.optional<bool>("recallsTargets").value_or(false);
    scene.takenAt = r.optional<double>("takenAt").value_or(defaults.now);
    return scene;
}

std::vector<LEDSnapshot> LEDSnapshot::listFromJson(const Json& json, const ReadDefaults& defaults) {
    if (!json.is_array()) throwTypeMismatch("", "Array", json);
    std::vector<LEDSnapshot> scenes;
    scenes.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        scenes.push_back(fromJson(json[i], joinJsonPath("", i), defaults));
    }
    return scenes;
}

Json JsonCoding<LEDSnapshot>::encode(const LEDSnapshot& scene) {
    std::optional<std::vector<std::int64_t>> banks;
    if (scene.banks) banks.emplace(scene.banks->begin(), scene.banks->end());
    return JsonObjectWriter()
        .set("id", scene.id)
        .set("name", scene.name)
        .setJson("rings", slotObject(scene.rings))
        .setJson("switchStates", slotObject(scene.switchStates))
        .set("banks", banks)
        .set("recallsTargets", scene.recallsTargets)
        .set("takenAt", scene.takenAt)
        .take();
}

LegacySnapshot JsonCoding<LegacySnapshot>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    if (!presentMember(r, "rings")) {
        throw DecodingError(DecodingError::Kind::keyNotFound, r.pathOf("rings"),
                            "No value associated with key \"rings\".");
    }
    LegacySnapshot legacy;
    legacy.rings = ringsFromJson(*r.find("rings"), r.pathOf("rings"));
    legacy.takenAt = r.required<double>("takenAt");
    return legacy;
}

}  // namespace veldrin
