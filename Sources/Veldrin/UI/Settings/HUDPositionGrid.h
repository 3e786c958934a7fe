#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "Veldrin/UI/Models/Displays/HUDPosition.h"

class QLabel;

namespace veldrin {

// The HUD position chooser: a miniature screen over a caption naming the current position,
// 4 points apart. The screen (132 × 84, radius 5) is tinted and outlined in the text colour,
// with a strip for the top panel along its top; inside it a 3 × 3 grid of spots, one per
// position, row by row from the top left. The current spot is a larger bar in the accent
// colour; every cell is a button that names its position in its tooltip and to
// accessibility, the current one checked.
class HUDPositionGrid : public QWidget {
  public:
    static constexpr int kWidth = 132;
    static constexpr int kHeight = 84;
    static constexpr double kRadius = 5;
    static constexpr double kFillOpacity = 0.06;
    static constexpr double kOutlineOpacity = 0.25;
    static constexpr double kStripHeight = 6;
    static constexpr double kStripOpacity = 0.18;
    static constexpr double kTopInset = 8;
    static constexpr double kInset = 4;
    static constexpr double kSpotRadius = 2.5;
    static constexpr double kSpotOpacity = 0.22;
    static constexpr QSizeF kCurrentSpot{30, 11};
    static constexpr QSizeF kOtherSpot{22, 8};

    explicit HUDPositionGrid(QWidget* parent = nullptr);

    void setSelection(HUDPosition position);
    HUDPosition selection() const;
    std::function<void(HUDPosition)> onChoose;

    // The grid cell of `position` within the miniature screen.
    static QRectF cell(HUDPosition position);

  private:
    class Screen;

    Screen* screen_;
    QLabel* caption_;
};

}  // namespace veldrin
