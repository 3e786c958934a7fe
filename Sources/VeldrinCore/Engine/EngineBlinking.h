#pragma once

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControllerDriver;
class EngineFeedback;
class EngineLayers;
class LayerFeedback;
class Scheduler;

// The two light animations: the shared blink of alerting controls and the LED test's wave
// over every assigned control of the shown layer.
class EngineBlinking {
  public:
    // What the blinking and the LED test light. The LED test's switch is the engine's, read
    // by every part that must leave the LEDs to the test.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        const LayerFeedback& layerFeedback;
        EngineLayers& layers;
        EngineFeedback& feedback;
        Scheduler& scheduler;
        Published<bool>& ledTestEnabled;
    };

    explicit EngineBlinking(Uses uses);

    // Starts the 0.35 s blink while any control alerts; stops it (steady look) when none does.
    void updateBlinkTimer();
    void blinkTick();

    // Follows `ledTestEnabled`: starts the wave, or ends it and sends the real state again.
    void ledTestChanged();
    void ledTestTick();

    // The LED test: a wave of light over every assigned control of the shown layer.
    const Published<bool>& ledTestEnabled() const { return uses_.ledTestEnabled; }
    void setLEDTestEnabled(bool enabled) { uses_.ledTestEnabled = enabled; }
    // Whether alerting controls are lit in this moment of the blink.
    const Published<bool>& blinkIsLit() const { return isLit_; }

  private:
    Uses uses_;
    Published<bool> isLit_{true};
    Task blinkTimer_;
    Task ledTestTimer_;
    double ledTestPhase_ = 0;
    bool ledTestRuns_ = false;
    Connection ledTestConnection_;
};

}  // namespace veldrin
