#pragma once

#include "Veldrin/UI/Displays/OnScreenWindow.h"

#include "Veldrin/UI/Models/Displays/WheelDrawing.h"

namespace veldrin {

// The on-screen wheel: a round window of 320 × 320, centred in the available area of the
// pointer's screen, without a frame, above other windows, never focused and never taking
// clicks; the wheel is chosen on the controller.
class WheelOverlayWindow : public OnScreenWindow {
  public:
    WheelOverlayWindow();

    // Draws `drawing`; a closed window opens on the pointer's screen first.
    void present(const WheelDrawing& drawing);
    void dismiss();

    const WheelDrawing& drawing() const { return drawing_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    WheelDrawing drawing_;
};

}  // namespace veldrin
