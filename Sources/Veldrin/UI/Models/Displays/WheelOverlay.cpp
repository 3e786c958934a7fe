#include "Veldrin/UI/Models/Displays/WheelOverlay.h"

#include "Veldrin/UI/Models/Displays/WheelTheme.h"
#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

WheelOverlay::WheelOverlay(ControlEngine& engine, KeyValueStore& defaults, Scheduler& scheduler,
                           const Clock& clock, Presenter& presenter)
    : defaults_(defaults), scheduler_(scheduler), clock_(clock), presenter_(presenter) {
    connections_.push_back(engine.wheel().changed.connect(
        [this](const std::optional<WheelState>& state) { follow(state); }));
    connections_.push_back(defaults.changed.connect([this](const std::string& key) {
        if (key == AppearancePreferences::kWheelThemeKey && shown_) draw();
    }));
    follow(*engine.wheel());
}

void WheelOverlay::follow(const std::optional<WheelState>& state) {
    if (state == shown_) return;
    shown_ = state;
    if (!shown_) {
        pauseFrames_.cancel();
        presenter_.closeWheel();
        return;
    }
    draw();
    if (!shown_->choosesAt) {
        pauseFrames_.cancel();
    } else if (!pauseFrames_.isActive()) {
        pauseFrames_ = scheduler_.every(kPauseFrame, [this] {
            if (shown_ && shown_->choosesAt) draw();
        });
    }
}

void WheelOverlay::draw() {
    presenter_.showWheel(WheelDrawing::of(*shown_, WheelThemes::current(defaults_), clock_.now()));
}

}  // namespace veldrin
