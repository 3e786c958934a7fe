#pragma once

#include "Veldrin/UI/Displays/OnScreenWindow.h"

#include <QIcon>

#include "Veldrin/UI/Models/Displays/HUDPosition.h"
#include "Veldrin/UI/Models/Displays/KnobHUDMessage.h"

#include <memory>

class QPropertyAnimation;

namespace veldrin {

class Workspace;

// The floating knob HUD: a small rounded panel, 280 × 64, without a frame, above other
// windows, never focused and never taking clicks (they reach what is below it). It shows the
// control's icon (muted while the control is; applications' icons from `workspace`) beside
// what the control does over its new value.
class KnobHUDPanel : public OnScreenWindow {
  public:
    // The icon's size in points; its muted variant is drawn at this point size.
    static constexpr double kIconPointSize = 22;

    explicit KnobHUDPanel(const Workspace* workspace = nullptr);
    ~KnobHUDPanel() override;

    // Shows `message` opaque at `position` on the screen with the pointer.
    void present(const KnobHUDMessage& message, HUDPosition position);
    void fade(double seconds);
    void dismiss();

    const KnobHUDMessage& message() const { return message_; }
    // The image the panel draws for the message's icon; null when it has none.
    QIcon icon() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Icons;

    KnobHUDMessage message_;
    std::unique_ptr<Icons> icons_;
    QPropertyAnimation* fade_;
};

}  // namespace veldrin
