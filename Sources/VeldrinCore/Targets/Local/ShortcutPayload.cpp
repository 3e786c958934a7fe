#include "VeldrinCore/Targets/Local/ShortcutPayload.h"

#include <nlohmann/json.hpp>

namespace veldrin {

const std::vector<std::string>& ShortcutPayload::variableNames() {
    static const std::vector<std::string> names{
        "VELDRIN_EVENT", "VELDRIN_ON",       "VELDRIN_BANK",  "VELDRIN_KNOB",
        "VELDRIN_VALUE", "VELDRIN_PREVIOUS", "VELDRIN_DELTA",
    };
    return names;
}

std::vector<std::uint8_t> ShortcutPayload::json() const {
    // nlohmann's default object keeps its keys sorted, which is the order the input needs.
    nlohmann::json object = nlohmann::json::object();
    object["event"] = event;
    if (on) object["on"] = *on;
    object["bank"] = bank;
    object["knob"] = knob;
    if (value) object["value"] = *value;
    if (value && previous) {
        object["previous"] = *previous;
        object["delta"] = *value - *previous;
    }
    const std::string text = object.dump();
    return {text.begin(), text.end()};
}

std::map<std::string, std::string> ShortcutPayload::environment() const {
    std::map<std::string, std::string> variables{
        {"VELDRIN_EVENT", event},
        {"VELDRIN_BANK", std::to_string(bank)},
        {"VELDRIN_KNOB", std::to_string(knob)},
    };
    if (on) variables["VELDRIN_ON"] = *on ? "1" : "0";
    if (value) variables["VELDRIN_VALUE"] = std::to_string(*value);
    if (value && previous) {
        variables["VELDRIN_PREVIOUS"] = std::to_string(*previous);
        variables["VELDRIN_DELTA"] = std::to_string(*value - *previous);
    }
    return variables;
}

}  // namespace veldrin
