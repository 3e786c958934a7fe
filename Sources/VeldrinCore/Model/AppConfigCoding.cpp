// The stored document of a configuration. Reading never loses the whole configuration to
// one bad value: each key, each button and each mapping element falls back on its own.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {
namespace {

// One element of a mapping array: the mapping it holds, or nothing when it is not a
// decodable mapping object. Never written.
struct LossyMapping {
    std::optional<EncoderMapping> mapping;

    static LossyMapping decode(const Json& element) {
        return {tryFromJson<EncoderMapping>(element)};
    }
};

// The decodable mappings of the array under `key`, in array order; a missing or non-array
// value gives none.
std::vector<EncoderMapping> readMappingList(const JsonObjectReader& reader, std::string_view key) {
    std::vector<EncoderMapping> list;
    const Json* array = reader.find(key);
    if (!array || !array->is_array()) return list;
    for (const auto& element : *array) {
        if (auto lossy = LossyMapping::decode(element); lossy.mapping) {
            list.push_back(std::move(*lossy.mapping));
        }
    }
    return list;
}

// Rebuilds one layer: the entry of slot s is the first mapping in the list whose id is
// s + `idOffset`, else the layer's default (shared with the default configuration). Other
// ids and later duplicates are ignored.
MappingLayer rebuildLayer(std::vector<EncoderMapping> list, std::int64_t idOffset,
                          const MappingLayer& defaults) {
    std::map<std::int64_t, EncoderMapping> firstByID;
    for (auto& mapping : list) firstByID.try_emplace(mapping.id, std::move(mapping));
    MappingLayer layer = defaults;
    for (std::size_t s = 0; s < layer.size(); ++s) {
        auto found = firstByID.find(static_cast<std::int64_t>(s) + idOffset);
        if (found != firstByID.end()) layer.set(s, std::move(found->second));
    }
    return layer;
}

Json encodeLayer(const MappingLayer& layer) {
    Json array = Json::array();
    for (const auto& mapping : layer) array.push_back(toJson(mapping));
    return array;
}

// Shift-layer lists of earlier versions were numbered slot + 64 or slot + 128; they are
// moved as a whole to slot + 256.
void renumberShiftList(std::vector<EncoderMapping>& list) {
    if (list.empty()) return;
    const auto below = [&list](std::int64_t limit) {
        return std::any_of(list.begin(), list.end(),
                           [limit](const EncoderMapping& m) { return m.id < limit; });
    };
    std::int64_t offset = 0;
    if (below(128)) {
        offset = 192;
    } else if (below(256)) {
        offset = 128;
    }
    if (offset == 0) return;
    for (auto& mapping : list) {
        // Ids too large to move are left alone; they fall outside the layer anyway.
        if (mapping.id <= std::numeric_limits<std::int64_t>::max() - offset) mapping.id += offset;
    }
}

// A sensitivity that is not a finite number takes the default; the others are clamped.
double readSensitivity(const JsonObjectReader& reader, std::string_view key, double fallback) {
    double value = reader.lenient(key, fallback);
    if (!std::isfinite(value)) value = fallback;
    if (value <= AppConfig::kMinimumSensitivity) return AppConfig::kMinimumSensitivity;
    if (value > AppConfig::kMaximumSensitivity) return AppConfig::kMaximumSensitivity;
    return value;
}

// JSON cannot hold a non-finite number; such a value is stored as the default.
double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

std::vector<std::string> readBankNames(const JsonObjectReader& reader) {
    auto names = reader.lenient("bankNames", std::vector<std::string>());
    names.resize(AppConfig::bankCount);
    return names;
}

}  // namespace

Json JsonCoding<AppConfig>::encode(const AppConfig& c) {
    const AppConfig& d = AppConfig::defaultConfig();
    return JsonObjectWriter()
        .set("encoderChannel", c.encoderChannel)
        .set("pushChannel", c.pushChannel)
        .set("systemChannel", c.systemChannel)
        .set("syncBankToTwister", c.syncBankToTwister)
        .setJson("mappings", encodeLayer(c.mappings))
        .setJson("shiftMappings", encodeLayer(c.shiftMappings))
        .set("shiftButton", c.shiftButton)
        .set("meterButton", c.meterButton)
        .set("hardwareShiftChannel", c.hardwareShiftChannel)
        .set("rgbBrightness", c.rgbBrightness)
        .set("indicatorBrightness", c.indicatorBrightness)
        .set("network", c.network)
        .set("bankNames", c.bankNames)
        .set("knobSensitivity", finiteOr(c.knobSensitivity, d.knobSensitivity))
        .set("wheelSensitivity", finiteOr(c.wheelSensitivity, d.wheelSensitivity))
        .take();
}

AppConfig JsonCoding<AppConfig>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    const AppConfig& d = AppConfig::defaultConfig();
    AppConfig c = d;
    c.encoderChannel = r.lenient("encoderChannel", d.encoderChannel);
    c.pushChannel = r.lenient("pushChannel", d.pushChannel);
    c.systemChannel = r.lenient("systemChannel", d.systemChannel);
    c.syncBankToTwister = r.lenient("syncBankToTwister", d.syncBankToTwister);
    c.hardwareShiftChannel = r.lenient("hardwareShiftChannel", d.hardwareShiftChannel);
    c.rgbBrightness = r.lenient("rgbBrightness", d.rgbBrightness);
    c.indicatorBrightness = r.lenient("indicatorBrightness", d.indicatorBrightness);
    c.network = r.lenient("network", d.network);
    c.shiftButton = r.lenientOptional("shiftButton", d.shiftButton);
    c.meterButton = r.lenientOptional("meterButton", d.meterButton);
    c.knobSensitivity = readSensitivity(r, "knobSensitivity", d.knobSensitivity);
    c.wheelSensitivity = readSensitivity(r, "wheelSensitivity", d.wheelSensitivity);
    c.bankNames = readBankNames(r);

    c.mappings = rebuildLayer(readMappingList(r, "mappings"), 0, d.mappings);
    auto shiftList = readMappingList(r, "shiftMappings");
    renumberShiftList(shiftList);
    c.shiftMappings = rebuildLayer(std::move(shiftList), AppConfig::slotCount, d.shiftMappings);
    return c;
}

}  // namespace veldrin
