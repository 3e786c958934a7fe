#include "VeldrinCore/Web/WebEngineView.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineMeters.h"

namespace veldrin {

namespace {

nlohmann::json webLevel(std::optional<std::uint8_t> value) {
    if (!value) return nullptr;
    return static_cast<double>(*value) / 127.0;
}

std::string webLabel(const ControlEngine& engine, int slot, const ControlDisplay& display) {
    return display.name.empty() ? engine.layout().controlName(slot) : display.name;
}

}  // namespace

nlohmann::json WebEngineView::engines(const std::vector<ControlEngine*>& engines) {
    nlohmann::json list = nlohmann::json::array();
    for (const ControlEngine* engine : engines) {
        list.push_back({{"engine", engine->layout().shortName},
                        {"device", engine->layout().deviceName},
                        {"connected", engine->isConnected()},
                        {"webController", engine->layout().isWebController()}});
    }
    return list;
}

nlohmann::json WebEngineView::display(const ControlDisplay& display) {
    nlohmann::json json{{"name", display.name},
                        {"value", webLevel(display.value)},
                        {"text", display.valueText ? nlohmann::json(*display.valueText) : nullptr},
                        {"on", display.isOn ? nlohmann::json(*display.isOn) : nullptr},
                        {"silenced", display.isSilenced},
                        {"alerting", display.isAlerting},
                        {"target", rawValue(display.mapping.kind)}};
    json["second"] = display.second ? nlohmann::json{{"position", display.second->position / 127.0},
                                                     {"text", display.second->text}}
                                    : nlohmann::json(nullptr);
    return json;
}

nlohmann::json WebEngineView::control(const ControlEngine& engine, int slot) {
    const ControlDisplay shown = engine.controlDisplay(slot);
    nlohmann::json json = display(shown);
    json["slot"] = slot;
    json["label"] = webLabel(engine, slot, shown);
    json["kind"] = rawValue(engine.layout().kind(slot));
    json["pressable"] = engine.layout().canPress(slot);
    return json;
}

nlohmann::json WebEngineView::state(const ControlEngine& engine) {
    const ControllerLayout& layout = engine.layout();
    const int bank = engine.banks().shownBank();
    nlohmann::json controls = nlohmann::json::array();
    for (int index = 0; index < layout.controlsPerBank; ++index) {
        controls.push_back(control(engine, bank * layout.controlsPerBank + index));
    }
    nlohmann::json meters = nlohmann::json::array();
    for (const auto& [slot, level] : engine.meters().screenMeters()) {
        if (slot / std::max(layout.controlsPerBank, 1) != bank) continue;
        meters.push_back({{"slot", slot}, {"level", level}});
    }
    return {{"engine", layout.shortName},        {"device", layout.deviceName},
            {"connected", engine.isConnected()}, {"bank", bank},
            {"bankCount", layout.bankCount},     {"bankName", engine.config().bankName(bank)},
            {"columns", layout.gridColumns()},   {"shift", engine.banks().isShifted()},
            {"controls", std::move(controls)},   {"meters", std::move(meters)}};
}

nlohmann::json WebEngineView::activity(const ControlEngine& engine, const KnobActivity& activity) {
    nlohmann::json json{{"engine", engine.layout().shortName},
                        {"device", engine.layout().deviceName},
                        {"serial", activity.serial},
                        {"kind", rawValue(activity.kind)}};
    if (activity.event) {
        if (const auto* bank = std::get_if<KnobActivity::Bank>(&*activity.event)) {
            json["title"] =
                bank->name.empty() ? engine.config().bankName(bank->number) : bank->name;
            json["event"] = "bank";
        } else if (const auto* shift = std::get_if<KnobActivity::Shift>(&*activity.event)) {
            json["title"] = shift->isOn ? "Shift on" : "Shift off";
            json["event"] = "shift";
        } else if (const auto* meter = std::get_if<KnobActivity::MeterView>(&*activity.event)) {
            json["title"] = meter->isOn ? "Meter view on" : "Meter view off";
            json["event"] = "meterView";
        }
        return json;
    }
    const ControlDisplay shown = engine.controlDisplay(activity.slot % AppConfig::slotCount);
    json["title"] = webLabel(engine, activity.slot % AppConfig::slotCount, shown);
    json["slot"] = activity.slot;
    json["value"] = webLevel(shown.value);
    json["text"] = activity.gestureText ? nlohmann::json(*activity.gestureText)
                   : shown.valueText    ? nlohmann::json(*shown.valueText)
                                        : nlohmann::json(nullptr);
    json["on"] = activity.switchOn ? nlohmann::json(*activity.switchOn)
                 : shown.isOn      ? nlohmann::json(*shown.isOn)
                                   : nlohmann::json(nullptr);
    return json;
}

}  // namespace veldrin
