#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

FaceZoom::FaceZoom(KeyValueStore& defaults) : zooms(load(defaults)), defaults_(defaults) {}

std::map<std::string, double> FaceZoom::load(const KeyValueStore& defaults) {
    const auto text = defaults.documentValue(kKey);
    if (!text) return {};
    const Json stored = Json::parse(*text, nullptr, false);
    if (!stored.is_object()) return {};
    std::map<std::string, double> zooms;
    for (const auto& [name, value] : stored.items()) {
        if (!value.is_number()) return {};
        const double zoom = value.get<double>();
        // A hand-edited or damaged file must not draw a face of absurd size.
        if (!std::isfinite(zoom)) continue;
        zooms[name] = std::clamp(zoom, kMinimum, kMaximum);
    }
    return zooms;
}

double FaceZoom::zoom(const std::string& name) const {
    const auto found = zooms->find(name);
    return found == zooms->end() ? 1.0 : found->second;
}

void FaceZoom::change(const std::string& name, std::optional<double> factor) {
    double next = 1.0;
    if (factor) next = std::min(std::max(zoom(name) * *factor, kMinimum), kMaximum);
    zooms.modify([&](std::map<std::string, double>& all) {
        if (next == 1.0) {
            all.erase(name);
        } else {
            all[name] = next;
        }
    });
    save();
}

void FaceZoom::save() {
    Json object = Json::object();
    for (const auto& [name, zoom] : *zooms) object[name] = zoom;
    defaults_.setString(kKey, object.dump());
}

}  // namespace veldrin
