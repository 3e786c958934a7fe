#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "Veldrin/UI/Models/Dashboard/PanelGeometry.h"

namespace veldrin {

class KeyValueStore;
class PanelState;

// The translucent background behind a dashboard panel's content. Dragging any empty part of it
// moves the panel (the main panel, when this is the inspector's background); the first drag
// beyond 3 points pins the panel, and the menu-bar panel remembers that under
// "dashboard.pinned". Clicks on the content's own widgets never reach it.
class PanelBackground : public QWidget {
  public:
    explicit PanelBackground(QWidget* parent = nullptr);

    // Pins `state` on the first drag (which also stores "dashboard.pinned" for the menu-bar
    // panel).
    void pinOnDrag(PanelState& state);

    // Called once per press, when a drag begins.
    std::function<void()> onDragStart;

    // The window a drag moves: the parent window of this view's window when it has one (the
    // inspector is the main panel's child), else this view's window.
    QWidget* movedWindow() const;

    // Fills the whole view rounded to `radius`, without the outline (a view that draws its own
    // border over its content).
    void fillRounded(double radius) { fillRadius_ = radius; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    PanelGeometry::PanelDrag drag_;
    std::optional<double> fillRadius_;
};

}  // namespace veldrin
