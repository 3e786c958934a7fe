#include "VeldrinCore/Engine/EngineActions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineText.h"
#include "VeldrinCore/Engine/GestureCapableTarget.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Foundation/Overloaded.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Midi/MIDIValue.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Targets/Local/AudioOutputs.h"
#include "VeldrinCore/Targets/Local/KeySender.h"
#include "VeldrinCore/Targets/Local/ShortcutRunner.h"
#include "VeldrinCore/Targets/OBS/OBSScenes.h"

namespace veldrin {

namespace {

constexpr double kRunTimeoutSeconds = 120.0;
constexpr std::size_t kCommandTitleLength = 24;

// A level 0…1 as "Set to 13%": the percentage rounded half away from zero. Levels outside
// the range read as its nearest end.
std::string setText(double level) {
    const double clamped = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
    return "Set to " + std::to_string(std::lround(clamped * 100.0)) + "%";
}

std::string quotedAction(const std::string& name) {
    return "\u201C" + name + "\u201D";
}

// The last named part of a console control path ("/input/1/Solo/" gives "Solo"); empty when
// the path names nothing.
std::string lastPathComponent(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) return {};
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end - start);
}

const SceneAndSetupActions::Entry* findEntry(const std::vector<SceneAndSetupActions::Entry>& list,
                                             const Uuid& id) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.id == id; });
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

void EngineActions::perform(const GestureAction& gesture, int slot) {
    if (!AppConfig::isSlot(slot)) return;
    // A copy: the action may assign a new configuration that held the one passed in.
    const GestureAction action = gesture;
    // Only the latched Shift counts: the device's own Shift and a held preview do not.
    const bool shifted =
        uses_.layers.isShifted() && uses_.configSource.config().hasShiftLayer(slot);
    const int id = shifted ? slot + AppConfig::slotCount : slot;
    auto target = uses_.targets.target(id);
    if (!target) target = uses_.targets.target(slot);
    if (!target) return;
    auto& reporter = uses_.activity;

    std::visit(
        Overloaded{
            [](const GestureAction::None&) {},
            [&](const GestureAction::SetLevel& a) {
                if (!std::isfinite(a.level)) return;
                const double level = std::clamp(a.level, 0.0, 1.0);
                setLevel(level, id, target);
                reporter.reportActivity(id, KnobActivity::Kind::turn, std::nullopt, setText(level));
            },
            [&](const GestureAction::StepLevel& a) {
                const double base = uses_.layerFeedback.isValueKnown(id)
                                        ? static_cast<double>(uses_.layerFeedback.value(id)) / 127.0
                                        : 0.5;
                double next = base + a.step;
                if (!std::isfinite(next)) return;
                if (uses_.configSource.config().mapping(id).wrapsAround()) {
                    next = std::fmod(next, 1.0);
                    if (next < 0) next += 1.0;
                }
                setLevel(std::clamp(next, 0.0, 1.0), id, target);
                reporter.reportActivity(id, KnobActivity::Kind::turn);
            },
            [&](const GestureAction::ResetToDefault&) {
                auto* capable = dynamic_cast<GestureCapableTarget*>(target.get());
                if (!capable) return;
                // The target has already moved; only the engine's value follows.
                if (const auto level = capable->resetToDefault()) {
                    setLevel(*level, id, nullptr);
                }
                reporter.reportActivity(id, KnobActivity::Kind::turn, std::nullopt, "Reset");
            },
            [&](const GestureAction::UaToggle& a) { toggle(a.control, id, target); },
            [&](const GestureAction::RecallScene&) { runSceneOrSetup(action, id); },
            [&](const GestureAction::SwitchSetup&) { runSceneOrSetup(action, id); },
            [&](const GestureAction::RunShortcut& a) { runShortcut(a.name, id); },
            [&](const GestureAction::PressKeys& a) { pressKeys(a.keys, id); },
            [&](const GestureAction::OpenApp& a) { openApp(a.bundleIdentifier, id); },
            [&](const GestureAction::RunCommand& a) { runCommand(a.command, id); },
            [&](const GestureAction::SetOutputDevice& a) { setOutputDevice(a.deviceUID, id); },
            [&](const GestureAction::ObsScene& a) { obsScene(a.sceneName, id); },
            [&](const GestureAction::ToggleShift&) {
                uses_.setShifted(!uses_.layers.isShifted());
                reporter.reportActivity(uses_.layers.activeID(slot), KnobActivity::Kind::push,
                                        std::nullopt,
                                        uses_.layers.isShifted() ? "Shift On" : "Shift Off");
            },
        },
        action.value);
}

bool EngineActions::runSceneOrSetup(const GestureAction& action, int id) {
    if (const auto* recall = std::get_if<GestureAction::RecallScene>(&action.value)) {
        const auto scenes = hooks_.sceneList();
        const auto* scene = findEntry(scenes, recall->scene);
        if (!scene || !hooks_.restoreSnapshot) return true;
        const std::string name = scene->name;
        hooks_.restoreSnapshot(recall->scene);
        report(id, "Scene " + quotedAction(name));
        return true;
    }
    if (const auto* setup = std::get_if<GestureAction::SwitchSetup>(&action.value)) {
        if (hooks_.switchToSetup) hooks_.switchToSetup(setup->setup);
        return true;
    }
    return false;
}

void EngineActions::perform(WheelState::AppAction action, const std::string& app,
                            const std::string& name, int slot) {
    const auto running = uses_.workspace.runningApplications();
    const bool isRunning = std::any_of(running.begin(), running.end(),
                                       [&](const auto& a) { return a.identifier == app; });
    switch (action) {
        case WheelState::AppAction::show:
            if (!isRunning) {
                perform(GestureAction::openApp(app), slot);
                return;
            }
            uses_.workspace.activate(app);
            report(slot, "Showing " + name);
            return;
        case WheelState::AppAction::hide:
            if (isRunning) uses_.workspace.hide(app);
            report(slot, "Hiding " + name);
            return;
        case WheelState::AppAction::quit:
            if (isRunning) uses_.workspace.quit(app);
            report(slot, "Quitting " + name);
            return;
        case WheelState::AppAction::back:
            return;
    }
}

WheelState::Item EngineActions::describe(const GestureAction& action) const {
    WheelState::Item item;
    item.action = action;
    std::visit(Overloaded{
                   [&](const GestureAction::None&) {
                       item.title = "No Choice";
                       item.icon = "xmark";
                   },
                   [&](const GestureAction::SetLevel& a) {
                       item.title = setText(a.level);
                       item.icon = "dial.medium";
                   },
                   [&](const GestureAction::StepLevel& a) {
                       item.title = stepText(a.step);
                       item.icon = a.step > 0 ? "plus" : "minus";
                   },
                   [&](const GestureAction::ResetToDefault&) {
                       item.title = "Reset";
                       item.icon = "arrow.counterclockwise";
                   },
                   [&](const GestureAction::UaToggle& a) {
                       item.title = lastPathComponent(a.control);
                       if (item.title.empty()) item.title = "Toggle";
                       item.icon = "switch.2";
                   },
                   [&](const GestureAction::RecallScene& a) {
                       const auto scenes = hooks_.sceneList();
                       const auto* scene = findEntry(scenes, a.scene);
                       item.title = scene ? scene->name : "Scene";
                       item.icon = "theatermasks";
                   },
                   [&](const GestureAction::SwitchSetup& a) {
                       const auto setups = hooks_.setupList();
                       const auto* setup = findEntry(setups, a.setup);
                       item.title = setup ? setup->name : "Setup";
                       item.icon = "rectangle.stack";
                       item.isCurrent = hooks_.activeSetupID() == a.setup;
                   },
                   [&](const GestureAction::RunShortcut& a) {
                       item.title = a.name.empty() ? "Shortcut" : a.name;
                       item.icon = "square.stack.3d.up.fill";
                   },
                   [&](const GestureAction::PressKeys& a) {
                       item.title = a.keys ? a.keys->label() : "Keys";
                       item.icon = "keyboard";
                   },
                   [&](const GestureAction::OpenApp& a) {
                       const auto name = uses_.workspace.applicationName(a.bundleIdentifier);
                       item.title = name ? *name : "App";
                       item.icon = "app:" + a.bundleIdentifier;
                   },
                   [&](const GestureAction::RunCommand& a) {
                       item.title = a.command.empty()
                                        ? "Command"
                                        : text::prefix(a.command, kCommandTitleLength);
                       item.icon = "terminal";
                   },
                   [&](const GestureAction::SetOutputDevice& a) {
                       const auto& outputs = uses_.audioOutputs;
                       item.title = "Output";
                       for (const auto& output : outputs.outputs(true)) {
                           if (output.uid != a.deviceUID) continue;
                           if (!output.name.empty()) item.title = output.name;
                           break;
                       }
                       item.isCurrent = outputs.currentOutputUID() == a.deviceUID;
                       item.icon = outputIcon(item.title);
                   },
                   [&](const GestureAction::ObsScene& a) {
                       item.title = a.sceneName.empty() ? "OBS Scene" : a.sceneName;
                       item.icon = "rectangle.on.rectangle";
                       item.isCurrent =
                           !a.sceneName.empty() && uses_.obsScenes.currentScene() == a.sceneName;
                   },
                   [&](const GestureAction::ToggleShift&) {
                       // What choosing it will do.
                       item.title = uses_.layers.isShifted() ? "Shift Off" : "Shift On";
                       item.icon = "shift";
                   },
               },
               action.value);
    return item;
}

void EngineActions::setLevel(double level, int id, const std::shared_ptr<ControlTarget>& target) {
    if (!LayerArray<int>::isValid(id)) return;
    if (target) target->encoderChanged(level);
    const auto value = static_cast<std::uint8_t>(MIDIValue::cc(level));
    uses_.layerFeedback.setValue(id, value);
    uses_.uiRefresh.schedule();
    uses_.layerFeedback.setValueKnown(id, true);
    uses_.uiRefresh.schedule();
    uses_.layerFeedback.setLastHardwareInput(id, uses_.clock.now());
    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    uses_.driver.ring(mapping, value, uses_.layers.isActive(mapping));
}

void EngineActions::report(int id, std::string text) {
    uses_.activity.reportActivity(id, KnobActivity::Kind::push, std::nullopt, std::move(text));
}

void EngineActions::runCommand(const std::string& command, int id) {
    if (text::trimmingWhitespace(command).empty()) return;
    report(id, "Running…");
    auto finished = [this, weak = uses_.lifetime, id](ShortcutRunner::Result result) {
        const auto alive = weak.lock();
        if (!alive) return;
        std::string text = "Ran the command";
        if (const auto* error = std::get_if<ShortcutRunner::RunError>(&result)) {
            text = error->message.empty() ? "The command failed" : error->message;
        }
        report(id, std::move(text));
    };
    // The text runs as the user wrote it, surrounding spaces included.
    uses_.shortcuts.runCommand(command, {{"VELDRIN_EVENT", "wheel"}}, kRunTimeoutSeconds,
                               std::move(finished));
}

void EngineActions::runShortcut(const std::string& name, int id) {
    if (name.empty()) return;
    report(id, "Running " + quotedAction(name) + "…");
    auto finished = [this, weak = uses_.lifetime, id, name](ShortcutRunner::Result result) {
        const auto alive = weak.lock();
        if (!alive) return;
        const bool failed = std::holds_alternative<ShortcutRunner::RunError>(result);
        report(id, failed ? quotedAction(name) + " failed" : "Ran " + quotedAction(name));
    };
    uses_.shortcuts.run(name, std::vector<std::uint8_t>{'{', '}'}, kRunTimeoutSeconds,
                        std::move(finished));
}

void EngineActions::openApp(const std::string& identifier, int id) {
    if (identifier.empty()) return;
    const auto name = uses_.workspace.applicationName(identifier);
    if (!name) {
        report(id, "App not found");
        return;
    }
    report(id, "Opening " + *name);
    uses_.workspace.open(identifier, [this, weak = uses_.lifetime, id, name = *name](bool opened) {
        const auto alive = weak.lock();
        if (!alive || opened) return;
        report(id, "Couldn't open " + name);
    });
}

void EngineActions::toggle(const std::string& path, int id,
                           const std::shared_ptr<ControlTarget>& target) {
    auto* capable = dynamic_cast<GestureCapableTarget*>(target.get());
    if (!capable) return;
    const std::string label = lastPathComponent(path);
    capable->toggle(path, [this, weak = uses_.lifetime, id, path, label](bool isOn) {
        const auto alive = weak.lock();
        if (!alive) return;
        report(id, toggleText(path, label, isOn));
    });
}

void EngineActions::pressKeys(const std::optional<KeyAction>& keys, int id) {
    if (!keys) return;
    if (!uses_.hasKeys) {
        report(id, "Key presses aren't available");
        return;
    }
    if (!uses_.keys.isTrusted()) {
        report(id, "Needs an X11 session with the XTEST extension");
        return;
    }
    uses_.keys.post(*keys);
    report(id, keys->label());
}

void EngineActions::setOutputDevice(const std::string& uid, int id) {
    const auto name = uses_.audioOutputs.setOutput(uid);
    report(id, name ? "Output: " + *name : "That output isn't available");
}

void EngineActions::obsScene(const std::string& name, int id) {
    if (name.empty()) return;
    if (!uses_.obsScenes.isConnected()) {
        report(id, "OBS isn't connected");
        return;
    }
    uses_.obsScenes.setCurrentProgramScene(name);
    report(id, "Scene: " + name);
}

}  // namespace veldrin
