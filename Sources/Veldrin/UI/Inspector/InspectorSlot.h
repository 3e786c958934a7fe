#pragma once

#include <QWidget>
#include <functional>

namespace veldrin {

class ControlEngine;
class KnobInspector;

// A part of the inspector that another screen family fills: the rows of the chosen target
// kind (under the Controls menu) and the press section's content. The inspector places it and
// hands it the edited control at every redraw; what it writes goes through the engine's
// configuration like every inspector edit.
class InspectorSlot : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

    // Shows the control `inspector` edits now (its layer id, mapping, attention flag).
    virtual void display(const KnobInspector& inspector) = 0;

    // Set by the inspector: asks for a redraw (batched) when something the slot shows changed
    // outside the engine, such as an outside party's list.
    std::function<void()> redraw;
};

// How a window's inspector makes its slots; an absent maker leaves the slot out.
struct InspectorSlots {
    using Maker = std::function<InspectorSlot*(ControlEngine& engine)>;
    Maker targetRows;
    Maker pressSection;
};

}  // namespace veldrin
