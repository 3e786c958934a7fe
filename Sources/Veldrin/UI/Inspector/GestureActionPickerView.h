#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Veldrin/UI/Models/Inspector/CapturedField.h"
#include "Veldrin/UI/Models/Inspector/GestureActionPicker.h"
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
    // The gesture's payload on the engine and layer shown now, as a chooser captures it:
    // `read` takes it out of the action, `make` builds the action that carries a new one.
    template <typename T>
    CapturedField<T> payloadField(std::function<T(const GestureAction&)> read,
                                  std::function<GestureAction(const T&)> make) const {
        const GestureField which = field_;
        return CapturedField<T>(
            CapturedMapping(engine_, id_),
            [which, read](const EncoderMapping& m) {
                return read(GestureActionPicker::read(m, which));
            },
            [which, make](EncoderMapping& m, const T& value) {
                GestureActionPicker::write(m, which, make(value));
            });
    }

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
