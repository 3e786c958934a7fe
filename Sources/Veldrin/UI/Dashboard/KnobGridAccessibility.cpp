#include "Veldrin/UI/Dashboard/KnobGridAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <map>

#include "Veldrin/UI/Dashboard/KnobGridWidget.h"

namespace veldrin {
namespace {

// One card of a grid, by its knob index; everything it tells is read from the grid when asked.
class KnobCardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    KnobCardAccessible(KnobGridWidget* grid, int knob) : grid_(grid), knob_(knob) {}

    bool isValid() const override { return !grid_.isNull() && grid_->cardRect(knob_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const KnobCardModel card = grid_->cardModel(knob_);
        switch (t) {
            case QAccessible::Name:
                return QString::fromStdString(KnobCardModel::accessibilityLabel(card.mapping().id));
            case QAccessible::Value:
                return QString::fromStdString(card.accessibilityValue());
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = grid_->cardRect(knob_)->toAlignedRect();
        return QRect(grid_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool selected = grid_->selectedKnob() == knob_;
        state.selected = selected;
        state.focused = selected && grid_->hasFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (!isValid()) return names;
        for (const auto& action : actions()) names << QString::fromStdString(action.name);
        return names;
    }
    void doAction(const QString& name) override {
        if (!isValid()) return;
        for (const auto& action : actions()) {
            if (QString::fromStdString(action.name) != name) continue;
            // An action that does not apply to the control now does nothing.
            if (action.command) grid_->runCommand(knob_, *action.command);
            return;
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    std::vector<KnobCardModel::AccessibilityAction> actions() const {
        return grid_->accessibilityActions(knob_);
    }

    QPointer<KnobGridWidget> grid_;
    int knob_;
};

// The grid: a group of its cards, in drawing order.
class KnobGridAccessible : public QAccessibleWidget {
  public:
    explicit KnobGridAccessible(KnobGridWidget* grid)
        : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~KnobGridAccessible() override {
        for (const auto& [knob, id] : cards_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(grid()->shownKnobs().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto knobs = grid()->shownKnobs();
        if (index < 0 || index >= static_cast<int>(knobs.size())) return nullptr;
        const int knob = knobs[static_cast<std::size_t>(index)];
        auto found = cards_.find(knob);
        if (found == cards_.end()) {
            const QAccessible::Id id =
                QAccessible::registerAccessibleInterface(new KnobCardAccessible(grid(), knob));
            found = cards_.emplace(knob, id).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto knobs = grid()->shownKnobs();
        for (std::size_t i = 0; i < knobs.size(); ++i) {
            const auto found = cards_.find(knobs[i]);
            if (found != cards_.end() && QAccessible::accessibleInterface(found->second) == child)
                return static_cast<int>(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = grid()->mapFromGlobal(QPoint(x, y));
        const auto knobs = grid()->shownKnobs();
        for (std::size_t i = 0; i < knobs.size(); ++i) {
            if (grid()->cardRect(knobs[i])->contains(local)) return child(static_cast<int>(i));
        }
        return nullptr;
    }

  private:
    KnobGridWidget* grid() const { return static_cast<KnobGridWidget*>(widget()); }

    mutable std::map<int, QAccessible::Id> cards_;
};

QAccessibleInterface* knobGridFactory(const QString&, QObject* object) {
    if (auto* grid = dynamic_cast<KnobGridWidget*>(object)) return new KnobGridAccessible(grid);
    return nullptr;
}

}  // namespace

void installKnobGridAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(knobGridFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace veldrin
