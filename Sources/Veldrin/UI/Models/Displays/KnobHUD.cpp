#include "Veldrin/UI/Models/Displays/KnobHUD.h"

#include "Veldrin/UI/Models/Displays/HUDDefaults.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

KnobHUD::KnobHUD(ControlEngine& engine, const KeyValueStore& defaults, Scheduler& scheduler,
                 Presenter& presenter)
    : engine_(engine), defaults_(defaults), scheduler_(scheduler), presenter_(presenter) {
    following_ = engine.activityChanges.connect([this](const std::optional<KnobActivity>& report) {
        if (report) show(*report);
    });
}

void KnobHUD::show(const KnobActivity& activity) {
    const HUDStyle style = HUDDefaults::style(defaults_);
    if (style == HUDStyle::off) return;
    const std::optional<KnobHUDMessage> message = KnobHUDMessage::of(engine_, activity);
    if (!message) return;
    if (style == HUDStyle::overlay) {
        showPanel(*message);
    } else {
        showTitle(*message);
    }
}

// Shown again at each report; the fade starts 1.5 s after the last one, and the panel goes
// when the fade ends.
void KnobHUD::showPanel(const KnobHUDMessage& message) {
    presenter_.showPanel(message, HUDDefaults::position(defaults_));
    panelShown_ = true;
    panelTimer_ = scheduler_.after(kShownFor, [this] {
        presenter_.fadePanel(kFadeFor);
        panelTimer_ = scheduler_.after(kFadeFor, [this] {
            panelShown_ = false;
            presenter_.hidePanel();
        });
    });
}

void KnobHUD::showTitle(const KnobHUDMessage& message) {
    presenter_.showTitle(message.line());
    titleShown_ = true;
    titleTimer_ = scheduler_.after(kShownFor, [this] {
        titleShown_ = false;
        presenter_.showTitle(std::nullopt);
    });
}

}  // namespace veldrin
