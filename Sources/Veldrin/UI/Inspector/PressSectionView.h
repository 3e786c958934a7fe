#pragma once

#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Models/Inspector/PressSection.h"
#include "VeldrinCore/Foundation/Signal.h"

class QComboBox;

namespace veldrin {

class GestureActionPickerView;
struct InspectorRowsSetup;

// The press section's rows (pressing, push mode, switch LED, push + turn, long and double
// press) and its note, which stands under the section's box.
class PressSectionView : public InspectorSlot {
  public:
    PressSectionView(ControlEngine& engine, std::shared_ptr<const InspectorRowsSetup> setup,
                     QWidget* parent = nullptr);

    void display(const KnobInspector& inspector) override;

    GestureActionPickerView* pressing() const { return pressing_; }
    GestureActionPickerView* longPress() const { return longPress_; }
    GestureActionPickerView* doublePress() const { return doublePress_; }
    QWidget* pushModeRow() const { return pushModeRow_; }
    QLabel* pushModeValue() const { return pushModeValue_; }
    QComboBox* pushModePicker() const { return pushMode_; }
    QWidget* switchLEDRow() const { return switchLEDRow_; }
    QWidget* pushTurnRow() const { return pushTurnRow_; }
    QComboBox* pushTurnPicker() const { return pushTurn_; }
    QLabel* footerNote() const { return footer_; }

  private:
    void placeFooter();

    ControlEngine& engine_;
    std::vector<Connection> sourceChanges_;
    std::int64_t id_ = 0;
    std::vector<PushTurnAction> pushTurnOptions_;
    GestureActionPickerView* pressing_;
    QWidget* pushModeRow_;
    QLabel* pushModeValue_;
    QComboBox* pushMode_;
    QWidget* switchLEDRow_;
    QComboBox* switchLED_;
    QWidget* pushTurnRow_;
    QComboBox* pushTurn_;
    GestureActionPickerView* longPress_;
    GestureActionPickerView* doublePress_;
    QPointer<QLabel> footer_;
};

}  // namespace veldrin
