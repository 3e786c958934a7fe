#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"

namespace veldrin {

// The tray icon chooser: a row of seven small buttons, 4 points apart, one per style in the
// table's order, each showing the style's icon for a connected controller. The selected one is
// white on the accent colour, the others in the text colour on a faint tint of it; a stored
// style that is none of the seven leaves all of them unselected.
class MenuBarIconChooser : public QWidget {
  public:
    static constexpr int kCellWidth = 30;
    static constexpr int kCellHeight = 26;
    static constexpr int kRadius = 6;
    static constexpr int kImageSide = 18;
    static constexpr int kSpacing = 4;
    // The unselected cell's tint: the text colour at this opacity.
    static constexpr double kTintOpacity = 0.06;

    explicit MenuBarIconChooser(QWidget* parent = nullptr);

    void setSelection(std::optional<MenuBarIconStyle> selection);
    std::optional<MenuBarIconStyle> selection() const { return selection_; }
    // Called with the style the user clicks.
    std::function<void(MenuBarIconStyle)> onChoose;

  private:
    class Cell;

    std::optional<MenuBarIconStyle> selection_;
    std::vector<Cell*> cells_;
};

}  // namespace veldrin
