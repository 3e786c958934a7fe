#pragma once

#include <memory>

#include "Veldrin/UI/Models/Displays/WheelOverlay.h"

namespace veldrin {

class WheelOverlayWindow;

// The on-screen wheel of one engine, for as long as it is kept.
class WheelOverlayController : private WheelOverlay::Presenter {
  public:
    WheelOverlayController(ControlEngine& engine, KeyValueStore& defaults, Scheduler& scheduler,
                           const Clock& clock);
    ~WheelOverlayController() override;
    WheelOverlayController(const WheelOverlayController&) = delete;
    WheelOverlayController& operator=(const WheelOverlayController&) = delete;

    // The window; made when a wheel first opens.
    WheelOverlayWindow* window() const { return window_.get(); }

  private:
    void showWheel(const WheelDrawing& drawing) override;
    void closeWheel() override;

    std::unique_ptr<WheelOverlayWindow> window_;
    WheelOverlay overlay_;
};

}  // namespace veldrin
