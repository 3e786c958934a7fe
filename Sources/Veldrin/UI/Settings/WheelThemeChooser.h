#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Displays/WheelTheme.h"

namespace veldrin {

// The wheel theme chooser: a row of five buttons, 6 points apart, one per theme in the table's
// order. Each is a column, 3 points apart, of the theme's preview dial inset 4 points in a
// rounded frame (radius 8) with a 2-point accent border while selected, and the theme's name
// in a small caption, in the text colour while selected and the secondary colour otherwise. A
// stored theme that is none of the five leaves all of them unselected.
class WheelThemeChooser : public QWidget {
  public:
    static constexpr int kSpacing = 6;
    static constexpr int kColumnSpacing = 3;
    static constexpr int kInset = 4;
    static constexpr int kRadius = 8;
    static constexpr int kBorder = 2;

    explicit WheelThemeChooser(QWidget* parent = nullptr);

    void setSelection(std::optional<WheelTheme> selection);
    std::optional<WheelTheme> selection() const { return selection_; }
    std::function<void(WheelTheme)> onChoose;

  private:
    class Cell;

    std::optional<WheelTheme> selection_;
    std::vector<Cell*> cells_;
};

}  // namespace veldrin
