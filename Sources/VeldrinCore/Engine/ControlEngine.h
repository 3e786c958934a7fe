#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/EngineLog.h"
#include "VeldrinCore/Engine/EngineServices.h"
#include "VeldrinCore/Engine/KnobActivity.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/LearnableButton.h"
#include "VeldrinCore/Engine/WheelState.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Midi/LastMIDIMessage.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

class EngineActions;
class EngineActivity;
class EngineAppControls;
class EngineAutoMap;
class EngineBanks;
class EngineBlinking;
class EngineConfigChanges;
class EngineControlMoves;
class EngineEvents;
class EngineFeedback;
class EngineInstances;
class EngineLayers;
class EngineMeters;
class EngineMigrations;
class EnginePans;
class EnginePushes;
class EngineScenes;
class EngineSetups;
class EngineTargets;
class EngineTurns;
class EngineTwisterSettings;
class EngineWheels;
class ResolvedServices;
class UIRefresh;

// The engine of one controller: its configuration and undo history, its driver, the targets
// built from its mappings and the feedback state screens and web pages show. One object to its
// users; the work is done by parts in their own files. The engine makes the parts, hands each
// only the parts and services it uses, and connects the few calls that go from a part to one
// above it (the hooks in each part's `Uses`), so no part knows the engine itself.
class ControlEngine : public ControllerDriverHost, public EngineConfigSource {
  public:
    // The log subsystem of every engine line.
    static constexpr const char* kLogSubsystem = kEngineLogSubsystem;

    ControlEngine(std::unique_ptr<ControllerDriver> driver, bool connectsToHardware,
                  EngineServices services);
    ~ControlEngine() override;
    ControlEngine(const ControlEngine&) = delete;
    ControlEngine& operator=(const ControlEngine&) = delete;

    // Configuration. Every assignment publishes the new value and then runs the change
    // handling (undo, corrections, layers, feedback, saving, target rebuild).
    const AppConfig& config() const override;
    void setConfig(AppConfig config) override;
    const Published<AppConfig>& publishedConfig() const;

    // Undo and redo.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    std::optional<std::string> undoActionName() const;
    std::optional<std::string> redoActionName() const;

    // Layers.
    int activeID(int slot) const;
    std::vector<EncoderMapping> activeMappings() const;
    bool isShifted() const;

    // Learning hardware buttons.
    void learnShiftButton();
    void learnMeterButton();
    void cancelLearningButton();
    void cancelLearningShiftButton() { cancelLearningButton(); }
    std::optional<LearnableButton> learningButton() const { return *learningButton_; }
    const Published<std::optional<LearnableButton>>& publishedLearningButton() const {
        return learningButton_;
    }
    bool isLearningShiftButton() const { return *learningButton_ == LearnableButton::shift; }
    bool isLearningMeterButton() const { return *learningButton_ == LearnableButton::meter; }

    // The host interface the driver sees.
    void controllerDidSend(const ControllerEvent& event) override;
    ControlDisplay controlDisplay(int slot) const override;
    bool handleShiftButton(const ControllerButtonPress& press) override;
    std::optional<int> openWheelID() const override;
    // The choice wheel shown on screen.
    const Published<std::optional<WheelState>>& wheel() const;

    // Stops the driver; called when the application quits.
    void stop();
    void cancelPressRepeats();

    // The web controller page: a press, a turn to a level 0…1, the page opening or closing.
    void touch(int slot, bool isOn);
    void touch(int slot, double value);
    void setWebControllerOpen(bool isOpen);

    // The LED test: a wave of light over every assigned control of the shown layer.
    bool isLEDTestEnabled() const;
    void setLEDTestEnabled(bool enabled);

    // The Twister's own settings.
    void readTwisterSettings();
    std::vector<TwisterProblem> twisterProblems() const;
    std::string twisterSettingsKey() const;

    // Scenes and setups that other parts of the engine switch.
    void setReturnSetupID(std::optional<Uuid> id);
    void setCurrentSnapshotID(std::optional<Uuid> id);

    // The refresh of the non-published per-control state: at most one `changed` per 0.05 s.
    bool isUIVisible() const;
    void setUIVisible(bool visible);
    void scheduleUIRefresh();

    // Announced after the non-published per-control state changed (values, texts, meters).
    Signal<> changed;
    // Every activity report, in order, as it is made.
    Signal<const std::optional<KnobActivity>&> activityChanges;
    const std::optional<KnobActivity>& activity() const;
    // The control the hand last moved, until 0.7 s after the last touch.
    const Published<std::optional<int>>& touchedSlot() const;
    // Why the MIDI engine could not start; none when it runs.
    const Published<std::optional<std::string>>& midiError() const { return midiError_; }
    LastMIDIMessage& lastMessage() { return *lastMessage_; }

    // Sets the application's automatic label of controls without a name of their own.
    void setControlLabel(std::function<std::string(const EncoderMapping&)> label) {
        controlLabel_ = std::move(label);
        driver_->controlsChanged();
    }
    // The labels the application's function gives have changed.
    void labelsChanged() {
        driver_->controlsChanged();
        changed.notify();
    }

    // The controller's connection as its driver reports it.
    const Published<MIDIConnectionState>& connection() const;
    bool isConnected() const;

    // Read access for screens, web pages and tests.
    ControllerDriver& driver() { return *driver_; }
    const ControllerDriver& driver() const { return *driver_; }
    const ControllerLayout& layout() const { return driver_->layout(); }
    bool connectsToHardware() const { return connectsToHardware_; }

    // Units of the same model and the settings every engine shares with the main one: the
    // engine of unit `n` (null when the model has no such unit), the driver's rule for its
    // MIDI ports, and another engine's connection settings taken over.
    std::unique_ptr<ControlEngine> makeInstance(int n) const;
    std::optional<ControllerDriver::PortMatcher> portMatches() const;
    void shareAppSettings(const AppConfig& config);

    // The engine's parts, for the parts themselves, screens and tests.
    // What the engine knows of each layer's target; the parts keep it, screens and tests only
    // read it (targets and the controller change it through events).
    const LayerFeedback& layerFeedback() const { return layerFeedback_; }
    EngineServices& services() { return services_; }
    const EngineServices& services() const { return services_; }
    EngineTargets& targets() { return *targets_; }
    const EngineTargets& targets() const { return *targets_; }
    EngineConfigChanges& configChanges() { return *configChanges_; }
    const EngineConfigChanges& configChanges() const { return *configChanges_; }
    EngineLayers& layers() { return *layers_; }
    const EngineLayers& layers() const { return *layers_; }
    EngineActivity& activityReporter() { return *activity_; }
    const EngineActivity& activityReporter() const { return *activity_; }
    EngineActions& actions() { return *actions_; }
    EngineAppControls& appControls() { return *appControls_; }
    EngineFeedback& feedback() { return *feedback_; }
    const EngineFeedback& feedback() const { return *feedback_; }
    EngineEvents& events() { return *events_; }
    const EngineEvents& events() const { return *events_; }
    EngineInstances& instances() { return *instances_; }
    const EngineInstances& instances() const { return *instances_; }
    EngineTurns& turns() { return *turns_; }
    const EngineTurns& turns() const { return *turns_; }
    EnginePushes& pushes() { return *pushes_; }
    const EnginePushes& pushes() const { return *pushes_; }
    EngineBanks& banks() { return *banks_; }
    const EngineBanks& banks() const { return *banks_; }
    EngineScenes& scenes() { return *scenes_; }
    const EngineScenes& scenes() const { return *scenes_; }
    EngineSetups& setups() { return *setups_; }
    const EngineSetups& setups() const { return *setups_; }
    EngineWheels& wheels() { return *wheels_; }
    const EngineWheels& wheels() const { return *wheels_; }
    EngineBlinking& blinking() { return *blinking_; }
    const EngineBlinking& blinking() const { return *blinking_; }
    EngineMeters& meters() { return *meters_; }
    const EngineMeters& meters() const { return *meters_; }
    EnginePans& pans() { return *pans_; }
    const EnginePans& pans() const { return *pans_; }
    EngineTwisterSettings& twister() { return *twisterSettings_; }
    const EngineTwisterSettings& twister() const { return *twisterSettings_; }
    EngineAutoMap& autoMap() { return *autoMap_; }
    const EngineAutoMap& autoMap() const { return *autoMap_; }
    EngineControlMoves& controlMoves() { return *controlMoves_; }
    const EngineControlMoves& controlMoves() const { return *controlMoves_; }
    const std::function<std::string(const EncoderMapping&)>& controlLabel() const {
        return controlLabel_;
    }
    // A token whose weak copies tell callbacks and jobs whether the engine still exists.
    std::weak_ptr<ControlEngine*> lifetime() const { return lifetime_; }

  private:
    void makeLowerParts();
    void makeUpperParts();
    void construct();
    void connectSceneAndSetupActions();
    AppConfig startingConfig();
    void takeLayoutBankNames();

    std::unique_ptr<ControllerDriver> driver_;
    bool connectsToHardware_;
    EngineServices services_;
    std::unique_ptr<ResolvedServices> resolved_;
    std::unique_ptr<UIRefresh> uiRefresh_;
    LayerFeedback layerFeedback_;
    // State several parts read and one part changes, kept here so that each part can be made
    // after the parts it uses.
    Published<bool> ledTestEnabled_{false};
    Published<MIDIConnectionState> connection_;
    Published<std::optional<LearnableButton>> learningButton_;
    std::unique_ptr<LastMIDIMessage> lastMessage_;
    std::function<std::string(const EncoderMapping&)> controlLabel_;
    std::unique_ptr<EngineTargets> targets_;
    std::unique_ptr<EngineConfigChanges> configChanges_;
    std::unique_ptr<EngineLayers> layers_;
    std::unique_ptr<EngineActivity> activity_;
    std::unique_ptr<EngineMigrations> migrations_;
    std::unique_ptr<EngineFeedback> feedback_;
    std::unique_ptr<EngineEvents> events_;
    std::unique_ptr<EngineInstances> instances_;
    std::unique_ptr<EngineTurns> turns_;
    std::unique_ptr<EnginePushes> pushes_;
    std::unique_ptr<EngineBanks> banks_;
    std::unique_ptr<EngineScenes> scenes_;
    std::unique_ptr<EngineSetups> setups_;
    std::unique_ptr<EngineWheels> wheels_;
    std::unique_ptr<EngineActions> actions_;
    std::unique_ptr<EngineAppControls> appControls_;
    std::unique_ptr<EngineBlinking> blinking_;
    std::unique_ptr<EngineTwisterSettings> twisterSettings_;
    std::unique_ptr<EngineAutoMap> autoMap_;
    std::unique_ptr<EngineControlMoves> controlMoves_;
    std::unique_ptr<EngineMeters> meters_;
    std::unique_ptr<EnginePans> pans_;
    Published<std::optional<std::string>> midiError_;
    // Destroyed first, so that no callback reaches a part while the parts are destroyed.
    std::shared_ptr<ControlEngine*> lifetime_;
};

}  // namespace veldrin
