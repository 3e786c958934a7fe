#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/EngineLifetime.h"
#include "VeldrinCore/Engine/SceneAndSetupActions.h"
#include "VeldrinCore/Engine/WheelState.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/GestureAction.h"

namespace veldrin {

class AudioOutputs;
class Clock;
class ControllerDriver;
class EngineActivity;
class EngineLayers;
class EngineTargets;
class KeySender;
class LayerFeedback;
class OBSScenes;
class ShortcutRunner;
class UIRefresh;
class Workspace;

// Runs the actions a control performs (press, long and double press, wheel items) and the app
// ring's actions on a running app, and describes an action as the wheel item that shows it.
// Every outcome is reported as an activity; nothing here fails.
class EngineActions {
  public:
    // What the actions act on. Latching Shift belongs to EngineBanks, above this part, and is
    // reached through `setShifted`.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        EngineTargets& targets;
        EngineActivity& activity;
        UIRefresh& uiRefresh;
        const Clock& clock;
        EngineLifetime lifetime;
        ShortcutRunner& shortcuts;
        Workspace& workspace;
        KeySender& keys;
        // Whether any key sender was given; without one key actions are not available at all.
        bool hasKeys;
        AudioOutputs& audioOutputs;
        OBSScenes& obsScenes;
        std::function<void(bool on)> setShifted;
    };

    explicit EngineActions(Uses uses) : uses_(std::move(uses)) {}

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
    // Sets layer id `id` to `level` 0…1: the target (when given), the value and the ring.
    void setLevel(double level, int id, const std::shared_ptr<ControlTarget>& target);
    void runCommand(const std::string& command, int id);
    void runShortcut(const std::string& name, int id);
    void openApp(const std::string& identifier, int id);
    void toggle(const std::string& path, int id, const std::shared_ptr<ControlTarget>& target);
    void pressKeys(const std::optional<KeyAction>& keys, int id);
    void setOutputDevice(const std::string& uid, int id);
    void obsScene(const std::string& name, int id);

    Uses uses_;
    SceneAndSetupActions hooks_;
};

}  // namespace veldrin
