#include "Veldrin/UI/Displays/KnobHUDController.h"

#include "Veldrin/UI/Displays/KnobHUDPanel.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

KnobHUDController::KnobHUDController(ControlEngine& engine, const KeyValueStore& defaults,
                                     Scheduler& scheduler, TitleSink showTitle)
    : showTitle_(std::move(showTitle)),
      workspace_(engine.services().workspace),
      hud_(engine, defaults, scheduler, *this) {}

KnobHUDController::~KnobHUDController() = default;

void KnobHUDController::showPanel(const KnobHUDMessage& message, HUDPosition position) {
    if (!panel_) panel_ = std::make_unique<KnobHUDPanel>(workspace_);
    panel_->present(message, position);
}

void KnobHUDController::fadePanel(double seconds) {
    if (panel_) panel_->fade(seconds);
}

void KnobHUDController::hidePanel() {
    if (panel_) panel_->dismiss();
}

void KnobHUDController::showTitle(const std::optional<std::string>& title) {
    if (showTitle_) showTitle_(title);
}

}  // namespace veldrin
