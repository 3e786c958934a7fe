#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "Veldrin/UI/Models/Dashboard/KnobGridModel.h"
#include "Veldrin/UI/Models/Dashboard/TouchFade.h"
#include "VeldrinCore/Foundation/Signal.h"

class QMenu;

namespace veldrin {

class ControlEngine;
class KeyValueStore;
class KnobClipboard;

// Paints one bank as knob cards (or the controller's face with its info bar) from the grid
// model, and forwards the pointer and keys: hover, the cards' corner buttons, their Controls
// menus on the label row, their context menus, the face's bank buttons, tooltips, and the
// arrows, Return and L. Selection and inspector clicks reach the model through the window's
// click monitor and `GridHover`. Each card is an accessible element of its own.
class KnobGridWidget : public QWidget {
    Q_OBJECT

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
    ~KnobGridWidget() override;

    // Where the card of `knob` is drawn, in this widget's coordinates; none when not drawn.
    std::optional<QRectF> cardRect(int knob) const;
    QSize sizeHint() const override;

    // The knob indices of the cards drawn, in drawing order (the info bar not included).
    std::vector<int> shownKnobs() const;
    // The card of `knob` as it is drawn: a grid card, or a face control at its place.
    KnobCardModel cardModel(int knob) const;
    // The knob index of the selected card.
    int selectedKnob() const { return s_.model.selectedKnob(); }
    // The named accessibility actions of the card of `knob`, as they apply now.
    std::vector<KnobCardModel::AccessibilityAction> accessibilityActions(int knob) const;
    // Runs a card command on the mapping the card of `knob` shows, as its buttons do.
    void runCommand(int knob, KnobCardModel::Command command);
    // Where the info bar under a face is drawn; none without a face.
    std::optional<QRectF> infoBarRect() const;
    // Where the card of `knob` opens its Controls menu (its label row); -1 names the info
    // bar's. None where the card shows no menu (a face control with no room for one).
    std::optional<QRectF> targetMenuRect(int knob) const;
    // Where the face's button of bank `bank` is drawn; none without one.
    std::optional<QRectF> bankButtonRect(int bank) const;
    // The tooltip of what is drawn at `point`; empty where there is none.
    QString toolTipAt(QPointF point) const;

    // The steady clock (seconds) that times the touch border's fade; a monotonic timer
    // unless replaced.
    void setClock(std::function<double()> secondsNow);
    // How strongly the card of `knob` shows the touch border now: 0 … 1.
    double touchStrength(int knob) const;

    // Repaints what changed since the last call: a card, face screen or info bar whose drawing
    // changed repaints only where it is drawn; another layout (bank, zoom, card size)
    // repaints the whole grid.
    void repaintChanged();

  protected:
    bool event(QEvent* event) override;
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
    // Where the parts of the info bar stand, left to right.
    struct InfoBarParts {
        QRectF name;
        QRectF menu;
        std::optional<QRectF> shiftMark;
        std::optional<QRectF> value;
        QRectF corner;
    };
    // Where the parts of a grid card's control stand.
    struct CardParts {
        QRectF control;
        QRectF numberTag;
        std::optional<QRectF> shiftMark;
        QRectF corner;
        QRectF labelRow;
    };
    struct Icons;
    // What one card, info bar or face screen showed when the grid last compared, and where
    // its drawing reaches.
    struct Shown {
        QRectF reach;
        std::optional<KnobCardModel> card;
        std::optional<KnobScreenView> screen;
        bool isHovered = false;
        double touch = 0;
        bool operator==(const Shown&) const = default;
    };
    struct ShownGrid {
        std::optional<KnobGridModel::FaceLayout> face;
        std::vector<Shown> pieces;
    };
    ShownGrid shownNow() const;
    // Where the drawing of a card reaches: a face control's outline and badge stand outside
    // its place.
    static QRectF reachOf(const Placed& placed);

    std::vector<Placed> placedCards() const;
    std::optional<Placed> cardAt(QPointF point) const;
    InfoBarParts infoBarParts(const KnobCardModel& card, const QRectF& bar) const;
    CardParts cardParts(const KnobCardModel& card, const QRectF& rect) const;
    bool isRoomy(const KnobCardModel& card, const QRectF& rect) const;
    QString targetMenuToolTip(const KnobCardModel& card) const;
    std::optional<KnobCardModel::CornerIcon> cornerIconOf(const KnobCardModel& card) const;

    void paintFrame(QPainter& painter, const KnobCardModel& card, const QRectF& rect, bool isFace,
                    double touch) const;
    void paintCard(QPainter& painter, const Placed& placed) const;
    void paintGridCard(QPainter& painter, const KnobCardModel& card, const QRectF& rect) const;
    void paintFaceControl(QPainter& painter, const KnobCardModel& card, const QRectF& rect) const;
    void paintInfoBar(QPainter& painter, const KnobCardModel& card, const QRectF& rect) const;
    void paintLabelRow(QPainter& painter, const KnobCardModel& card, const QRectF& rect,
                       double maxWidth) const;
    void paintFace(QPainter& painter, const KnobGridModel::FaceLayout& face,
                   const QRegion& region) const;

    void recordFrames();
    void watchTargets();
    void touchMoved(std::optional<int> slot);
    void announceSelection();
    void showTargetMenu(int knob, QPoint globalPos);
    QMenu* contextMenuFor(int knob);

    Services s_;
    Connection configConnection_;
    Connection touchConnection_;
    std::vector<Connection> redraws_;
    int announcedKnob_ = -1;
    std::map<int, TargetChangeWatcher> watchers_;
    std::optional<int> hoveredID_;
    std::unique_ptr<Icons> icons_;
    // The touch border of each slot touched since the grid was made.
    std::map<int, TouchFade> fades_;
    std::optional<int> touchedSlot_;
    QElapsedTimer elapsed_;
    std::function<double()> clock_;
    QTimer fadeTimer_;
    std::optional<ShownGrid> shown_;
};

}  // namespace veldrin
