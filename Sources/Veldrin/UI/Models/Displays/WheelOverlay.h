#pragma once

#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Displays/WheelDrawing.h"
#include "VeldrinCore/Engine/WheelState.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Clock;
class ControlEngine;
class KeyValueStore;
class Scheduler;

// The on-screen wheel of one engine: it opens when the engine opens a wheel, follows each new
// wheel state (a state equal to the last is dropped), closes with it, and redraws at once when
// "wheelTheme" changes while it is open. While a pause will choose, the pause's arc is redrawn
// 30 times a second. What is drawn is left to a `Presenter`.
class WheelOverlay {
  public:
    static constexpr double kPauseFrame = 1.0 / 30;

    class Presenter {
      public:
        virtual ~Presenter() = default;
        // Shows the wheel (opening it centred on the pointer's screen when it is closed).
        virtual void showWheel(const WheelDrawing& drawing) = 0;
        virtual void closeWheel() = 0;
    };

    WheelOverlay(ControlEngine& engine, KeyValueStore& defaults, Scheduler& scheduler,
                 const Clock& clock, Presenter& presenter);
    WheelOverlay(const WheelOverlay&) = delete;
    WheelOverlay& operator=(const WheelOverlay&) = delete;

    bool isOpen() const { return shown_.has_value(); }

  private:
    void follow(const std::optional<WheelState>& state);
    void draw();

    const KeyValueStore& defaults_;
    Scheduler& scheduler_;
    const Clock& clock_;
    Presenter& presenter_;
    std::optional<WheelState> shown_;
    Task pauseFrames_;
    std::vector<Connection> connections_;
};

}  // namespace veldrin
