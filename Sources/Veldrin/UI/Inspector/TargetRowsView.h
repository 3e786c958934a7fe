#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Inspector/KeyedRows.h"
#include "Veldrin/UI/Models/Inspector/TargetRows.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

struct InspectorRowsSetup;

// The rows under the Controls menu: the options of the edited control's target kind, redrawn
// from the model at every display; rows that stay keep their widgets.
class TargetRowsView : public InspectorSlot {
  public:
    TargetRowsView(ControlEngine& engine, std::shared_ptr<const InspectorRowsSetup> setup,
                   QWidget* parent = nullptr);

    void display(const KnobInspector& inspector) override;

    // The shown row of this control and field (and label, and place among wheel items).
    QWidget* row(TargetRow::Control control, TargetField field = TargetField::none,
                 const std::string& label = {}, int index = 0) const;
    const std::vector<TargetRow>& rows() const { return rows_; }

  private:
    static std::string keyOf(const TargetRow& row);
    KeyedRows::Made make(std::size_t place);
    KeyedRows::Made makeField(const TargetRow& model);
    KeyedRows::Made makeSensitivity(const TargetRow& model);
    KeyedRows::Made makeCommand(const TargetRow& model);
    KeyedRows::Made makePicker(const TargetRow& model);
    KeyedRows::Made makeToggle(const TargetRow& model);
    KeyedRows::Made makeHandOff(const TargetRow& model);
    const TargetRow* current(TargetField field) const;
    std::string text(TargetField field) const;

    ControlEngine& engine_;
    std::vector<Connection> sourceChanges_;
    std::shared_ptr<const InspectorRowsSetup> setup_;
    std::int64_t id_ = 0;
    const KnobInspector* inspector_ = nullptr;
    std::vector<TargetRow> rows_;
    KeyedRows shown_;
};

}  // namespace veldrin
