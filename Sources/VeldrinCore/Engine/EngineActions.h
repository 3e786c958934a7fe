#pragma once

#include <memory>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/SceneAndSetupActions.h"
#include "VeldrinCore/Engine/WheelState.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/GestureAction.h"

namespace veldrin {

class ControlEngine;

// Runs the actions a control performs (press, long and double press, wheel items) and the app
// ring's actions on a running app, and describes an action as the wheel item that shows it.
// Every outcome is reported as an activity; nothing here fails.
class EngineActions {
  public:
    explicit EngineActions(ControlEngine& engine) : engine_(engine) {}

    // Runs `action` for control `slot` 0–255 on its latched layer. A control without a target
    // on either layer does nothing at all.
    void perform(const GestureAction& action, int slot);
    // Runs an app-ring action on the app with that id; reports carry `slot` as the layer id.
    void perform(WheelState::AppAction action, const std::string& app, const std::string& name,
                 int slot);
    // Recalls a scene or switches a setup for layer id `id`, needing no target: what a wheel
    // of an app control chooses. False for any other action.
    bool runSceneOrSetup(const GestureAction& action, int id);

    WheelState::Item describe(const GestureAction& action) const;

    // The scene and setup operations, connected by the engine.
    SceneAndSetupActions& hooks() { return hooks_; }
    const SceneAndSetupActions& hooks() const { return hooks_; }

    // A push activity with `text` for layer id `id`.
    void report(int id, std::string text);

  private:
    void runCommand(const std::string& command, int id);
    void runShortcut(const std::string& name, int id);
    void openApp(const std::string& identifier, int id);
    void toggle(const std::string& path, int id, const std::shared_ptr<ControlTarget>& target);
    void pressKeys(const std::optional<KeyAction>& keys, int id);
    void setOutputDevice(const std::string& uid, int id);
    void obsScene(const std::string& name, int id);

    ControlEngine& engine_;
    SceneAndSetupActions hooks_;
};

}  // namespace veldrin
