#pragma once

#include "Veldrin/UI/Displays/OnScreenWindow.h"

#include "Veldrin/UI/Models/Displays/DAWDisplay.h"

namespace veldrin {

// The Mackie display window: each unit's two display lines in a fixed-width font on a dark
// strip, one unit under the other, at the bottom centre of the pointer's screen. It floats
// above other windows without a frame, never takes the focus and lets clicks through.
class DAWDisplayWindow : public OnScreenWindow {
  public:
    static constexpr int kMargin = 20;

    DAWDisplayWindow();

    void present(const DAWDisplay::Lines& lines);
    void dismiss();

    const DAWDisplay::Lines& lines() const { return lines_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont lineFont() const;

    DAWDisplay::Lines lines_;
};

}  // namespace veldrin
