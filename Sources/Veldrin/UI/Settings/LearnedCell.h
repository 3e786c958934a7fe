#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

#include "Veldrin/UI/Models/Settings/ControlsEditorModel.h"

class QVariantAnimation;

namespace veldrin {

// One control of the layout editor as a 58 × 64 tile: its type's symbol, its label and its
// message kind and number, on a rounded backdrop tinted with the accent colour while it is
// the control touched last, and outlined in it while selected. A click selects it; dragging
// it carries its control's id as plain text, and a tile dragged over it takes its place.
class LearnedCell : public QWidget {
  public:
    static constexpr int kWidth = 58;
    static constexpr int kHeight = 64;
    static constexpr double kRadius = 7;
    static constexpr int kFadeMilliseconds = 150;

    struct Actions {
        std::function<void()> clicked;
        std::function<void()> dragStarted;
        // The drag came over the tile; true when the order changed.
        std::function<bool()> dragEntered;
        std::function<void()> dropped;
    };

    explicit LearnedCell(Actions actions, QWidget* parent = nullptr);

    void setTile(const ControlsEditorModel::Tile& tile);
    const ControlsEditorModel::Tile& tile() const { return tile_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QColor fill(bool touched) const;

    Actions actions_;
    ControlsEditorModel::Tile tile_;
    QColor shownFill_;
    QVariantAnimation* fade_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

}  // namespace veldrin
