#include "VeldrinCore/Web/WebStateChanges.h"

namespace veldrin {

namespace {

bool sameField(const nlohmann::json& a, const nlohmann::json& b, const char* key) {
    const auto left = a.find(key);
    const auto right = b.find(key);
    if (left == a.end() || right == b.end()) return left == a.end() && right == b.end();
    return *left == *right;
}

// The fields of one control that changed, with its slot; empty when none did.
nlohmann::json controlChanges(const nlohmann::json& sent, const nlohmann::json& now) {
    nlohmann::json changed = nlohmann::json::object();
    for (const auto& [key, value] : now.items()) {
        const auto before = sent.find(key);
        if (before == sent.end() || *before != value) changed[key] = value;
    }
    if (!changed.empty()) changed["slot"] = now.value("slot", -1);
    return changed;
}

}  // namespace

bool WebStateChanges::needsWholeState(const nlohmann::json& sent, const nlohmann::json& now) {
    if (!sent.is_object() || !now.is_object()) return true;
    if (!sameField(sent, now, "engine") || !sameField(sent, now, "bank")) return true;
    const auto sentControls = sent.find("controls");
    const auto nowControls = now.find("controls");
    if (sentControls == sent.end() || nowControls == now.end()) return true;
    return !sentControls->is_array() || !nowControls->is_array() ||
           sentControls->size() != nowControls->size();
}

nlohmann::json WebStateChanges::changes(const nlohmann::json& sent, const nlohmann::json& now) {
    nlohmann::json changed = nlohmann::json::object();
    for (const auto& [key, value] : now.items()) {
        if (key == "controls") continue;
        const auto before = sent.find(key);
        if (before == sent.end() || *before != value) changed[key] = value;
    }
    const nlohmann::json& sentControls = sent.at("controls");
    const nlohmann::json& nowControls = now.at("controls");
    nlohmann::json controls = nlohmann::json::array();
    for (std::size_t index = 0; index < nowControls.size(); ++index) {
        if (sentControls[index] == nowControls[index]) continue;
        controls.push_back(controlChanges(sentControls[index], nowControls[index]));
    }
    if (!controls.empty()) changed["controls"] = std::move(controls);
    return changed;
}

}  // namespace veldrin
