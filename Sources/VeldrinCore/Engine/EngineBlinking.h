#pragma once

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControlEngine;

// The two light animations: the shared blink of alerting controls and the LED test's wave
// over every assigned control of the shown layer.
class EngineBlinking {
  public:
    explicit EngineBlinking(ControlEngine& engine);

    // Starts the 0.35 s blink while any control alerts; stops it (steady look) when none does.
    void updateBlinkTimer();
    void blinkTick();

    // Follows `ledTestEnabled`: starts the wave, or ends it and sends the real state again.
    void ledTestChanged();
    void ledTestTick();

    // The LED test: a wave of light over every assigned control of the shown layer.
    const Published<bool>& ledTestEnabled() const { return ledTestEnabled_; }
    void setLEDTestEnabled(bool enabled) { ledTestEnabled_ = enabled; }
    // Whether alerting controls are lit in this moment of the blink.
    const Published<bool>& blinkIsLit() const { return isLit_; }

  private:
    ControlEngine& engine_;
    Published<bool> isLit_{true};
    Published<bool> ledTestEnabled_{false};
    Task blinkTimer_;
    Task ledTestTimer_;
    double ledTestPhase_ = 0;
    bool ledTestRuns_ = false;
    Connection ledTestConnection_;
};

}  // namespace veldrin
