#include "Veldrin/UI/Displays/WheelOverlayController.h"

#include "Veldrin/UI/Displays/WheelOverlayWindow.h"

namespace veldrin {

WheelOverlayController::WheelOverlayController(ControlEngine& engine, KeyValueStore& defaults,
                                               Scheduler& scheduler, const Clock& clock)
    : overlay_(engine, defaults, scheduler, clock, *this) {}

WheelOverlayController::~WheelOverlayController() = default;

void WheelOverlayController::showWheel(const WheelDrawing& drawing) {
    if (!window_) window_ = std::make_unique<WheelOverlayWindow>();
    window_->present(drawing);
}

void WheelOverlayController::closeWheel() {
    if (window_) window_->dismiss();
}

}  // namespace veldrin
