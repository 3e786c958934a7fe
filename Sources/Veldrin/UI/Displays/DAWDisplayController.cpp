#include "Veldrin/UI/Displays/DAWDisplayController.h"

#include "Veldrin/UI/Displays/DAWDisplayWindow.h"

namespace veldrin {

DAWDisplayController::DAWDisplayController(DeviceManager& devices, MackieControl& mackie,
                                           Scheduler& scheduler)
    : display_(devices, mackie, scheduler, *this) {}

DAWDisplayController::~DAWDisplayController() = default;

void DAWDisplayController::showLines(const DAWDisplay::Lines& lines) {
    if (!window_) window_ = std::make_unique<DAWDisplayWindow>();
    window_->present(lines);
}

void DAWDisplayController::hideLines() {
    if (window_) window_->dismiss();
}

}  // namespace veldrin
