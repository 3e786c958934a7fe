#include "Veldrin/UI/Models/Inspector/GestureActionPicker.h"

#include <cmath>

#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Targets/UA/UAControlLabel.h"

namespace veldrin {
namespace {

template <typename Case>
bool is(const GestureAction& action) {
    return std::holds_alternative<Case>(action.value);
}

// “name” in typographic quotation marks.
std::string quoted(const std::string& name) {
    return "\u201C" + name + "\u201D";
}

GestureAction::Value& field(EncoderMapping& mapping, GestureField field) {
    switch (field) {
        case GestureField::longPress:
            return mapping.longPress.value;
        case GestureField::doublePress:
            return mapping.doublePress.value;
        case GestureField::pressAction:
            break;
    }
    return mapping.pressAction.value;
}

}  // namespace

GestureActionPicker::GestureActionPicker(const ControlEngine& engine, std::string title,
                                         GestureAction action, EncoderMapping mapping,
                                         const UAChannel* channel, std::string noneLabel,
                                         bool stepsFirst)
    : engine_(engine),
      title_(std::move(title)),
      action_(std::move(action)),
      mapping_(std::move(mapping)),
      channel_(channel),
      noneLabel_(std::move(noneLabel)),
      stepsFirst_(stepsFirst) {}

double GestureActionPicker::currentLevel(std::uint8_t value) {
    return std::round(static_cast<double>(value) / 127.0 * 100.0) / 100.0;
}

std::string GestureActionPicker::percent(double level) {
    return std::to_string(static_cast<long long>(std::round(level * 100.0))) + "%";
}

bool GestureActionPicker::isSelected(const GestureAction& value) const {
    if (is<GestureAction::OpenApp>(value)) return is<GestureAction::OpenApp>(action_);
    if (is<GestureAction::RunShortcut>(value)) return is<GestureAction::RunShortcut>(action_);
    if (is<GestureAction::PressKeys>(value)) return is<GestureAction::PressKeys>(action_);
    return value == action_;
}

std::vector<GestureActionPicker::Entry> GestureActionPicker::entries() const {
    std::vector<Entry> entries;
    auto item = [&](std::string title, GestureAction value) {
        const bool selected = isSelected(value);
        entries.push_back({false, std::move(title), std::move(value), selected});
    };
    item(noneLabel_, GestureAction::none());
    if (stepsFirst_) addSteps(entries);
    entries.push_back({true, "Anything", GestureAction::none(), false});
    item("Toggle Shift", GestureAction::toggleShift());
    item("Open App", GestureAction::openApp(""));
    item("Run Shortcut", GestureAction::runShortcut(""));
    item("Press Keys", GestureAction::pressKeys(std::nullopt));
    addConsole(entries);
    addLevels(entries);
    if (!stepsFirst_) addSteps(entries);
    addScenesAndSetups(entries);
    return entries;
}

void GestureActionPicker::addSteps(std::vector<Entry>& entries) const {
    if (mapping_.kind == TargetKind::keyboard || mapping_.turnsNothing()) return;
    entries.push_back({true, "Turn Up / Down", GestureAction::none(), false});
    for (int sign : {1, -1}) {
        for (double step : steps) {
            const GestureAction value = GestureAction::stepLevel(sign * step);
            entries.push_back({false, (sign > 0 ? "Turn Up " : "Turn Down ") + percent(step), value,
                               isSelected(value)});
        }
    }
}

void GestureActionPicker::addConsole(std::vector<Entry>& entries) const {
    if (mapping_.kind != TargetKind::uaConsole) return;
    entries.push_back({true, "Console", GestureAction::none(), false});
    auto item = [&](std::string title, GestureAction value) {
        const bool selected = isSelected(value);
        entries.push_back({false, std::move(title), std::move(value), selected});
    };
    if (!mapping_.uaTurn.empty()) {
        item("Reset " + UAControlLabel::label(mapping_.uaTurn, channel_),
             GestureAction::resetToDefault());
    }
    bool listsStored = false;
    const auto* stored = std::get_if<GestureAction::UaToggle>(&action_.value);
    if (channel_) {
        for (const UAControl& control : channel_->pushOptions()) {
            if (control.path == mapping_.uaPush) continue;
            if (stored && stored->control == control.path) listsStored = true;
            item("Toggle " + control.label, GestureAction::uaToggle(control.path));
        }
    }
    if (stored && !listsStored) {
        item("Toggle " + UAControlLabel::label(stored->control, channel_), action_);
    }
}

void GestureActionPicker::addLevels(std::vector<Entry>& entries) const {
    if (mapping_.kind == TargetKind::keyboard) return;
    entries.push_back({true, "Level", GestureAction::none(), false});
    const std::int64_t id = std::clamp<std::int64_t>(mapping_.id, 0, 511);
    const double current = currentLevel(engine_.layerFeedback().value(id));
    std::vector<double> levels;
    const auto* stored = std::get_if<GestureAction::SetLevel>(&action_.value);
    if (stored && stored->level != current) levels.push_back(stored->level);
    levels.push_back(current);
    for (double level : levels) {
        const bool isStored = stored && stored->level == level;
        const GestureAction value = GestureAction::setLevel(level);
        entries.push_back({false,
                           isStored ? "Set to " + percent(level)
                                    : "Set to current level (" + percent(level) + ")",
                           value, isSelected(value)});
    }
}

void GestureActionPicker::addScenesAndSetups(std::vector<Entry>& entries) const {
    const auto& scenes = *engine_.scenes().snapshots();
    if (!scenes.empty()) entries.push_back({true, "Scenes", GestureAction::none(), false});
    bool sceneFound = false;
    for (const LEDSnapshot& scene : scenes) {
        const GestureAction value = GestureAction::recallScene(scene.id);
        sceneFound = sceneFound || isSelected(value);
        entries.push_back({false, "Recall " + quoted(scene.name), value, isSelected(value)});
    }
    if (is<GestureAction::RecallScene>(action_) && !sceneFound) {
        entries.push_back({false, "Missing scene", action_, true});
    }
    const auto& setups = *engine_.setups().setupList();
    if (!setups.empty()) entries.push_back({true, "Setups", GestureAction::none(), false});
    bool setupFound = false;
    for (const DeviceSetup& setup : setups) {
        const GestureAction value = GestureAction::switchSetup(setup.id);
        setupFound = setupFound || isSelected(value);
        entries.push_back({false, "Switch to " + quoted(setup.name), value, isSelected(value)});
    }
    if (is<GestureAction::SwitchSetup>(action_) && !setupFound) {
        entries.push_back({false, "Missing setup", action_, true});
    }
}

std::optional<std::string> GestureActionPicker::selectedTitle() const {
    for (const Entry& entry : entries()) {
        if (!entry.isHeader && entry.isSelected) return entry.title;
    }
    return std::nullopt;
}

GestureActionPicker::Choice GestureActionPicker::choose(const Entry& entry) const {
    if (entry.isHeader) return {};
    const bool keepsPayload =
        (is<GestureAction::RunShortcut>(entry.value) && is<GestureAction::RunShortcut>(action_)) ||
        (is<GestureAction::PressKeys>(entry.value) && is<GestureAction::PressKeys>(action_)) ||
        (is<GestureAction::OpenApp>(entry.value) && is<GestureAction::OpenApp>(action_));
    if (keepsPayload) return {};
    return {entry.value, is<GestureAction::OpenApp>(entry.value)};
}

GestureActionPicker::Payload GestureActionPicker::payload() const {
    if (is<GestureAction::RunShortcut>(action_)) return Payload::shortcut;
    if (is<GestureAction::PressKeys>(action_)) return Payload::keys;
    if (is<GestureAction::OpenApp>(action_)) return Payload::app;
    return Payload::none;
}

std::string GestureActionPicker::payloadLabel() const {
    switch (payload()) {
        case Payload::shortcut:
            return "Shortcut";
        case Payload::keys:
            return "Keys";
        case Payload::app:
            return "App";
        case Payload::none:
            break;
    }
    return {};
}

std::string GestureActionPicker::keyFieldID() const {
    return std::to_string(mapping_.id) + "." + title_;
}

GestureAction GestureActionPicker::read(const EncoderMapping& mapping, GestureField which) {
    EncoderMapping copy = mapping;
    return GestureAction{field(copy, which)};
}

void GestureActionPicker::write(ControlEngine& engine, std::int64_t id, GestureField which,
                                const GestureAction& action) {
    editMapping(engine, id, [&](EncoderMapping& m) { field(m, which) = action.value; });
}

void GestureActionPicker::write(EncoderMapping& mapping, GestureField which,
                                const GestureAction& action) {
    field(mapping, which) = action.value;
}

void GestureActionPicker::writeChosenApp(ControlEngine& engine, std::int64_t id, GestureField which,
                                         const std::string& bundleIdentifier) {
    write(engine, id, which, GestureAction::openApp(bundleIdentifier));
}

}  // namespace veldrin
