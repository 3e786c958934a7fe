#include "Veldrin/UI/Models/Inspector/WheelItemRow.h"

#include <algorithm>

#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Targets/Local/AudioOutputs.h"

namespace veldrin {
namespace {

template <typename Case>
const Case* as(const GestureAction& action) {
    return std::get_if<Case>(&action.value);
}

// Writes the item list of layer `id` as `edit` changes it.
template <typename Edit>
void editItems(ControlEngine& engine, std::int64_t id, Edit&& edit) {
    editMapping(engine, id, [&](EncoderMapping& m) { edit(m.wheelItems); });
}

}  // namespace

WheelItemRow::WheelItemRow(const ControlEngine& engine, std::int64_t id, int index)
    : engine_(engine), id_(id), index_(index) {}

GestureAction WheelItemRow::item() const {
    const auto& items = engine_.config().mapping(id_).wheelItems;
    if (index_ < 0 || index_ >= static_cast<int>(items.size())) return GestureAction::none();
    return items[static_cast<std::size_t>(index_)];
}

WheelItemRow::Detail WheelItemRow::detail() const {
    const GestureAction action = item();
    if (as<GestureAction::RecallScene>(action)) return Detail::scene;
    if (as<GestureAction::SwitchSetup>(action)) return Detail::setup;
    if (as<GestureAction::RunShortcut>(action)) return Detail::shortcut;
    if (as<GestureAction::PressKeys>(action)) return Detail::keys;
    if (as<GestureAction::OpenApp>(action)) return Detail::app;
    if (as<GestureAction::RunCommand>(action)) return Detail::command;
    if (as<GestureAction::SetOutputDevice>(action)) return Detail::output;
    if (as<GestureAction::ObsScene>(action)) return Detail::obsScene;
    if (as<GestureAction::ToggleShift>(action)) return Detail::shift;
    return Detail::none;
}

std::string WheelItemRow::kindName() const {
    switch (detail()) {
        case Detail::app:
            return "App";
        case Detail::shortcut:
            return "Shortcut";
        case Detail::command:
            return "Command";
        case Detail::keys:
            return "Keys";
        case Detail::output:
            return "Output";
        case Detail::scene:
            return "Scene";
        case Detail::setup:
            return "Setup";
        case Detail::shift:
            return "Shift";
        case Detail::obsScene:
            return "OBS Scene";
        case Detail::none:
            break;
    }
    return "Item";
}

std::string WheelItemRow::label() const {
    return std::to_string(index_ + 1) + ". " + kindName();
}

std::string WheelItemRow::keyFieldID() const {
    return std::to_string(id_) + ".wheel." + std::to_string(index_);
}

std::optional<std::vector<WheelItemRow::Choice>> WheelItemRow::choices(
    const InspectorSources& sources) const {
    const GestureAction action = item();
    std::vector<Choice> list;
    // A stored value that no entry stands for gets a last entry of its own.
    auto finish = [&](const std::string& stored, const std::string& missingTitle) {
        const bool found =
            std::any_of(list.begin(), list.end(), [](const Choice& c) { return c.isCurrent; });
        if (!found) list.push_back({missingTitle, stored, true});
        return list;
    };
    if (const auto* scene = as<GestureAction::RecallScene>(action)) {
        for (const LEDSnapshot& s : *engine_.scenes().snapshots()) {
            list.push_back({s.name, s.id.uuidString(), s.id == scene->scene});
        }
        return finish(scene->scene.uuidString(), "Choose a scene");
    }
    if (const auto* setup = as<GestureAction::SwitchSetup>(action)) {
        for (const DeviceSetup& s : *engine_.setups().setupList()) {
            list.push_back({s.name, s.id.uuidString(), s.id == setup->setup});
        }
        return finish(setup->setup.uuidString(), "Choose a setup");
    }
    if (const auto* output = as<GestureAction::SetOutputDevice>(action)) {
        if (sources.outputs) {
            for (const auto& o : sources.outputs->outputs(true)) {
                list.push_back({o.name, o.uid, o.uid == output->deviceUID && !o.uid.empty()});
            }
        }
        return finish(output->deviceUID, "Not connected");
    }
    if (const auto* obs = as<GestureAction::ObsScene>(action)) {
        const auto scenes = sources.scenes();
        if (scenes.empty()) return std::nullopt;
        if (obs->sceneName.empty()) list.push_back({"Choose…", "", true});
        for (const std::string& name : scenes) {
            list.push_back({name, name, !obs->sceneName.empty() && name == obs->sceneName});
        }
        if (obs->sceneName.empty()) return list;
        return finish(obs->sceneName, obs->sceneName + " (not in OBS)");
    }
    return std::nullopt;
}

void WheelItemRow::choose(ControlEngine& engine, const std::string& value) const {
    switch (detail()) {
        case Detail::scene:
            if (auto id = Uuid::fromString(value)) set(engine, GestureAction::recallScene(*id));
            break;
        case Detail::setup:
            if (auto id = Uuid::fromString(value)) set(engine, GestureAction::switchSetup(*id));
            break;
        case Detail::output:
            set(engine, GestureAction::setOutputDevice(value));
            break;
        case Detail::obsScene:
            set(engine, GestureAction::obsScene(value));
            break;
        case Detail::command:
            set(engine, GestureAction::runCommand(value));
            break;
        case Detail::shortcut:
            set(engine, GestureAction::runShortcut(value));
            break;
        case Detail::app:
            set(engine, GestureAction::openApp(value));
            break;
        default:
            break;
    }
}

void WheelItemRow::set(ControlEngine& engine, const GestureAction& action) const {
    const int index = index_;
    editItems(engine, id_, [&](std::vector<GestureAction>& items) {
        if (index < 0 || index >= static_cast<int>(items.size())) return;
        items[static_cast<std::size_t>(index)] = action;
    });
}

void WheelItemRow::moveUp(ControlEngine& engine) const {
    const int index = index_;
    editItems(engine, id_, [index](std::vector<GestureAction>& items) {
        if (index < 1 || index >= static_cast<int>(items.size())) return;
        std::swap(items[static_cast<std::size_t>(index)],
                  items[static_cast<std::size_t>(index - 1)]);
    });
}

void WheelItemRow::remove(ControlEngine& engine) const {
    const int index = index_;
    editItems(engine, id_, [index](std::vector<GestureAction>& items) {
        if (index < 0 || index >= static_cast<int>(items.size())) return;
        items.erase(items.begin() + index);
    });
}

std::vector<AddWheelItemMenu::Entry> AddWheelItemMenu::entries() {
    return {Entry::openApp,     Entry::runShortcut, Entry::runCommand,
            Entry::pressKeys,   Entry::audioOutput, Entry::recallScene,
            Entry::switchSetup, Entry::toggleShift, Entry::obsScene};
}

std::string AddWheelItemMenu::title(Entry entry) {
    switch (entry) {
        case Entry::openApp:
            return "Open App…";
        case Entry::runShortcut:
            return "Run Shortcut";
        case Entry::runCommand:
            return "Run Command";
        case Entry::pressKeys:
            return "Press Keys";
        case Entry::audioOutput:
            return "Audio Output";
        case Entry::recallScene:
            return "Recall Scene";
        case Entry::switchSetup:
            return "Switch Setup";
        case Entry::toggleShift:
            return "Toggle Shift";
        case Entry::obsScene:
            return "OBS Scene";
    }
    return {};
}

bool AddWheelItemMenu::isEnabled(std::size_t count) {
    return count < static_cast<std::size_t>(AppConfig::wheelItemLimit);
}

std::string AddWheelItemMenu::help(std::size_t count) {
    if (isEnabled(count)) return "Add an item to the wheel";
    return "A wheel holds up to " + std::to_string(AppConfig::wheelItemLimit) +
           " items, so each is easy to aim at";
}

std::optional<GestureAction> AddWheelItemMenu::item(Entry entry, const ControlEngine& engine,
                                                    const InspectorSources& sources, Uuid freshID) {
    switch (entry) {
        case Entry::openApp:
            return std::nullopt;
        case Entry::runShortcut:
            return GestureAction::runShortcut("");
        case Entry::runCommand:
            return GestureAction::runCommand("");
        case Entry::pressKeys:
            return GestureAction::pressKeys(std::nullopt);
        case Entry::audioOutput:
            return GestureAction::setOutputDevice(
                sources.outputs ? sources.outputs->currentOutputUID().value_or("") : "");
        case Entry::recallScene:
            return GestureAction::recallScene(freshID);
        case Entry::switchSetup: {
            const auto& setups = *engine.setups().setupList();
            return GestureAction::switchSetup(setups.empty() ? freshID : setups.front().id);
        }
        case Entry::toggleShift:
            return GestureAction::toggleShift();
        case Entry::obsScene:
            return GestureAction::obsScene(sources.currentScene().value_or(""));
    }
    return std::nullopt;
}

void AddWheelItemMenu::append(ControlEngine& engine, std::int64_t id, const GestureAction& action) {
    editItems(engine, id, [&](std::vector<GestureAction>& items) {
        if (!isEnabled(items.size())) return;
        items.push_back(action);
    });
}

}  // namespace veldrin
