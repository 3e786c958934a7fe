#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "Veldrin/UI/Models/Inspector/PressSection.h"

class QLabel;
class QMenu;
class QPushButton;

namespace veldrin {

class BoundField;
class ControlEngine;
class KnobInspector;
struct InspectorRowsSetup;

// One gesture's row of the press section: a pop-up menu of actions in titled sections, and
// under it the row that edits the chosen action's shortcut, keys or app.
class GestureActionPickerView : public QWidget {
  public:
    GestureActionPickerView(ControlEngine& engine, std::shared_ptr<const InspectorRowsSetup> setup,
                            GestureField field, QWidget* parent = nullptr);

    void display(const KnobInspector& inspector, const PressSection::Gesture& gesture);

    QPushButton* button() const { return button_; }
    QMenu* menu() const { return menu_; }
    QWidget* payloadRow() const { return payloadRow_; }

  private:
    GestureActionPicker picker() const;
    void fillMenu();
    void choose(const GestureActionPicker::Entry& entry);
    void showPayload(GestureActionPicker::Payload payload, const std::string& label);
    GestureAction stored() const;
    void writePayload(const GestureAction& action);

    ControlEngine& engine_;
    std::shared_ptr<const InspectorRowsSetup> setup_;
    GestureField field_;
    std::int64_t id_ = 0;
    PressSection::Gesture gesture_;
    QLabel* title_;
    QPushButton* button_;
    QMenu* menu_;
    QWidget* payloadRow_ = nullptr;
    BoundField* payloadField_ = nullptr;
    GestureActionPicker::Payload shownPayload_ = GestureActionPicker::Payload::none;
};

}  // namespace veldrin
