#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Drivers/SecondValue.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/DeviceSetup.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class Clock;
class ControllerDriver;
class EngineLayers;
class EngineMeters;
class EnginePans;
class EngineTurns;
class EngineTwisterSettings;
class EngineWheels;
class LayerFeedback;
class UAMixerValues;
class UIRefresh;

// The engine's output side: what targets report comes back here and goes to the controller's
// rings and switch LEDs and to the screens.
class EngineFeedback {
  public:
    // What the feedback shows and reads. What the app controls stand for (the active setup,
    // the current scene, the meter view, the shown bank) and the blink rhythm belong to parts
    // above this one and are reached through the hooks.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        UIRefresh& uiRefresh;
        Signal<>& changed;
        const Published<bool>& ledTestEnabled;
        const Clock& clock;
        EngineTurns& turns;
        EngineMeters& meters;
        EnginePans& pans;
        EngineTwisterSettings& twister;
        EngineWheels& wheels;
        // The UA mixer, asked to report its followed values again on a resync; may be absent.
        UAMixerValues* uaMixer;
        std::function<void()> updateBlinkTimer;
        std::function<std::optional<Uuid>()> activeSetup;
        std::function<std::optional<Uuid>()> currentScene;
        std::function<bool()> isMeterView;
        std::function<int()> shownBank;
    };

    explicit EngineFeedback(Uses uses) : uses_(std::move(uses)) {}

    // Target reports, by layer id.
    void targetDidChange(int id, double level);
    void targetIndicatorDidChange(int id, bool isOn);
    void targetColorDidChange(int id, std::optional<double> hue);
    void targetAlertDidChange(int id, bool alert);
    void targetSilencedDidChange(int id, bool silenced);
    void targetInactiveDidChange(int id, std::optional<std::string> reason);

    // Feedback to the controller and the screens.
    void sendIndicator(const EncoderMapping& mapping);
    void sendSwitchLED(const EncoderMapping& mapping, bool lit);
    bool twisterStoredColorIsBlack(const EncoderMapping& mapping, bool lit) const;
    std::vector<EncoderMapping> assignedMappings() const;
    void resyncLEDs();
    void showAppControls();

  private:
    Uses uses_;
};

}  // namespace veldrin
