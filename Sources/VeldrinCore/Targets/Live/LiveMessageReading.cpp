#include "VeldrinCore/Targets/Live/LiveMessageReading.h"

namespace veldrin::liveMessage {
namespace {

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::int64_t> asInteger(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return value.get<std::int64_t>();
}

// The array under `key` when every element passes `accepts`, else none.
template <typename Accepts>
const Json* arrayOf(const Json& object, const char* key, Accepts accepts) {
    const Json* value = member(object, key);
    if (!value || !value->is_array()) return nullptr;
    for (const auto& element : *value) {
        if (!accepts(element)) return nullptr;
    }
    return value;
}

}  // namespace

std::string string(const Json& object, const char* key, std::string fallback) {
    const Json* value = member(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::move(fallback);
}

double number(const Json& object, const char* key, double fallback) {
    const Json* value = member(object, key);
    return value && value->is_number() ? value->get<double>() : fallback;
}

std::optional<std::int64_t> integer(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value ? asInteger(*value) : std::nullopt;
}

std::optional<bool> boolean(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::vector<std::string> strings(const Json& object, const char* key) {
    std::vector<std::string> out;
    if (const Json* array = arrayOf(object, key, [](const Json& e) { return e.is_string(); })) {
        for (const auto& element : *array) out.push_back(element.get<std::string>());
    }
    return out;
}

std::vector<std::int64_t> integers(const Json& object, const char* key) {
    std::vector<std::int64_t> out;
    if (const Json* array =
            arrayOf(object, key, [](const Json& e) { return asInteger(e).has_value(); })) {
        for (const auto& element : *array) out.push_back(*asInteger(element));
    }
    return out;
}

std::vector<double> numbers(const Json& object, const char* key) {
    std::vector<double> out;
    if (const Json* array = arrayOf(object, key, [](const Json& e) { return e.is_number(); })) {
        for (const auto& element : *array) out.push_back(element.get<double>());
    }
    return out;
}

AbletonLiveTrack track(const Json& object) {
    AbletonLiveTrack track;
    track.name = string(object, "name");
    track.color = integer(object, "color");
    track.volume = number(object, "volume");
    track.volumeText = string(object, "volumeText");
    track.pan = number(object, "pan", 0.5);
    track.panText = string(object, "panText");
    track.isMuted = boolean(object, "mute").value_or(false);
    track.isSoloed = boolean(object, "solo").value_or(false);
    track.isArmed = boolean(object, "arm");
    if (const Json* sends = arrayOf(object, "sends", [](const Json& e) { return e.is_object(); })) {
        for (const auto& send : *sends) {
            track.sends.push_back({number(send, "value"), string(send, "text")});
        }
    }
    return track;
}

AbletonLiveParameter parameter(const Json& object) {
    return {string(object, "name"), number(object, "value"), string(object, "text"),
            boolean(object, "quantized").value_or(false)};
}

std::vector<AbletonLiveTrack> tracks(const Json& object, const char* key) {
    std::vector<AbletonLiveTrack> out;
    if (const Json* array = arrayOf(object, key, [](const Json& e) { return e.is_object(); })) {
        for (const auto& element : *array) out.push_back(track(element));
    }
    return out;
}

std::vector<AbletonLiveParameter> parameters(const Json& object, const char* key) {
    std::vector<AbletonLiveParameter> out;
    if (const Json* array = arrayOf(object, key, [](const Json& e) { return e.is_object(); })) {
        for (const auto& element : *array) out.push_back(parameter(element));
    }
    return out;
}

std::vector<std::optional<AbletonLiveParameter>> pageParameters(const Json& object,
                                                                const char* key) {
    std::vector<std::optional<AbletonLiveParameter>> out;
    const Json* array = member(object, key);
    if (!array || !array->is_array()) return out;
    for (const auto& element : *array) {
        if (element.is_object()) {
            out.emplace_back(parameter(element));
        } else {
            out.emplace_back(std::nullopt);
        }
    }
    return out;
}

}  // namespace veldrin::liveMessage
