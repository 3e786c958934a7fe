#include "Veldrin/UI/Settings/ControlRows.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <set>

#include "Veldrin/UI/Settings/LearnedCell.h"

namespace veldrin {

ControlRows::ControlRows(ControlsEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model), column_(new QVBoxLayout(this)) {
    setObjectName("controlRows");
    setFocusPolicy(Qt::StrongFocus);
    column_->setContentsMargins(0, kVerticalMargin, 0, kVerticalMargin);
    column_->setSpacing(kSpacing);
    refresh();
}

LearnedCell* ControlRows::makeTile(const Uuid& id) {
    LearnedCell::Actions actions;
    actions.clicked = [this, id] {
        setFocus(Qt::MouseFocusReason);
        model_.click(id);
    };
    actions.dragStarted = [this, id] { model_.startDrag(id); };
    actions.dragEntered = [this, id] { return model_.dropOnto(id).entered(); };
    actions.dropped = [this, id] { model_.dropOnto(id).dropped(); };
    auto* tile = new LearnedCell(std::move(actions), this);
    tile->setFocusPolicy(Qt::NoFocus);
    return tile;
}

// Takes the rows out of the column; the tiles stay, to be placed again.
void ControlRows::clearRows() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* cell = row->takeAt(0)) delete cell;
        }
        delete item;
    }
}

void ControlRows::refresh() {
    const auto rows = model_.shown().rows;
    std::set<Uuid> listed;
    for (const auto& row : rows) {
        for (const auto& tile : row) listed.insert(tile.id);
    }
    // Where the tiles on screen stood, so that moved ones slide to their new places.
    std::map<Uuid, QPoint> before;
    if (isVisible()) {
        for (const auto& [id, tile] : tiles_) {
            if (tile->isVisible()) before.emplace(id, tile->pos());
        }
    }
    clearRows();
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        // Later: a removed tile may be the one whose event is being handled.
        it->second->hide();
        it->second->deleteLater();
        it = tiles_.erase(it);
    }
    order_.clear();
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(kSpacing);
        line->setContentsMargins(0, 0, 0, 0);
        for (const auto& shown : row) {
            auto found = tiles_.find(shown.id);
            if (found == tiles_.end()) found = tiles_.emplace(shown.id, makeTile(shown.id)).first;
            found->second->setTile(shown);
            found->second->setVisible(true);
            line->addWidget(found->second, 0, Qt::AlignVCenter);
            order_.push_back(shown.id);
        }
        line->addStretch(1);
        column_->addLayout(line);
    }
    // Placed at once, so the tile under the pointer during a drag is the one now there; the
    // form around grows or shrinks with the rows.
    column_->activate();
    updateGeometry();
    for (const auto& [id, from] : before) {
        const auto found = tiles_.find(id);
        if (found == tiles_.end() || found->second->pos() == from) continue;
        slide(*found->second, from);
    }
}

// From `from` to where the layout put the tile, easing out over 0.15 s.
void ControlRows::slide(LearnedCell& tile, const QPoint& from) {
    // A slide still running would pull the tile back to its old end.
    for (auto* running : tile.findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly)) {
        running->stop();
    }
    auto* motion = new QPropertyAnimation(&tile, "pos", &tile);
    motion->setDuration(kMoveMilliseconds);
    motion->setEasingCurve(QEasingCurve::OutCubic);
    motion->setStartValue(from);
    motion->setEndValue(tile.pos());
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

std::vector<LearnedCell*> ControlRows::tiles() const {
    std::vector<LearnedCell*> inOrder;
    for (const Uuid& id : order_) inOrder.push_back(tiles_.at(id));
    return inOrder;
}

void ControlRows::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        model_.deleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace veldrin
