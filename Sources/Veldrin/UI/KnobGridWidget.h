#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "Veldrin/UI/Models/KnobGridModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QMenu;

namespace veldrin {

class ControlEngine;
class KeyValueStore;
class KnobClipboard;

// Paints one bank as knob cards (or the controller's face with its info bar) from the grid
// model, and forwards the pointer and keys: hover, the cards' corner buttons, their Controls
// menus on the label row, their context menus, and the arrows, Return and L. Selection and
// inspector clicks reach the model through the window's click monitor and `GridHover`.
class KnobGridWidget : public QWidget {
  public:
    struct Services {
        KnobGridModel& model;
        ControlEngine& engine;
        GridHover& hover;
        KnobClipboard& clipboard;
        const KeyValueStore& defaults;  // "targets.hidden" and "showInDevelopment"
        std::function<void()> reloadShortcuts;
        std::function<void(int)> flagAttention;
    };

    explicit KnobGridWidget(Services services, QWidget* parent = nullptr);

    // Where the card of `knob` is drawn, in this widget's coordinates; none when not drawn.
    std::optional<QRectF> cardRect(int knob) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Placed {
        int knob;
        QRectF rect;
        KnobGridModel::CardSpec spec;
    };
    std::vector<Placed> placedCards() const;
    std::optional<Placed> cardAt(QPointF point) const;
    std::optional<QRectF> infoBarRect() const;
    void paintCard(QPainter& painter, const Placed& placed) const;
    void paintFace(QPainter& painter, const KnobGridModel::FaceLayout& face) const;
    void recordFrames();
    void watchTargets();
    void showTargetMenu(int knob, QPoint globalPos);
    QMenu* contextMenuFor(int knob);

    Services s_;
    Connection configConnection_;
    std::map<int, TargetChangeWatcher> watchers_;
    std::optional<int> hoveredID_;
};

}  // namespace veldrin
