#pragma once

#include "Veldrin/UI/Displays/OnScreenWindow.h"

#include "Veldrin/UI/Models/Displays/HUDPosition.h"
#include "Veldrin/UI/Models/Displays/KnobHUDMessage.h"

class QPropertyAnimation;

namespace veldrin {

// The floating knob HUD: a small rounded panel, 280 × 64, without a frame, above other
// windows, never focused and never taking clicks (they reach what is below it). It shows what
// the control does over its new value.
class KnobHUDPanel : public OnScreenWindow {
  public:
    KnobHUDPanel();
    ~KnobHUDPanel() override;

    // Shows `message` opaque at `position` on the screen with the pointer.
    void present(const KnobHUDMessage& message, HUDPosition position);
    void fade(double seconds);
    void dismiss();

    const KnobHUDMessage& message() const { return message_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KnobHUDMessage message_;
    QPropertyAnimation* fade_;
};

}  // namespace veldrin
