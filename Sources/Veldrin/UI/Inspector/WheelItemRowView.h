#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/CapturedField.h"
#include "Veldrin/UI/Models/Inspector/WheelItemRow.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace veldrin {

class BoundField;
class ControlEngine;
struct InspectorRowsSetup;

// One item of a custom wheel: "1. App", the editor of what it does, move up and remove.
class WheelItemRowView : public QWidget {
  public:
    WheelItemRowView(ControlEngine& engine, std::shared_ptr<const InspectorRowsSetup> setup,
                     QWidget* parent = nullptr);

    // Shows item `index` of the wheel of layer `id`.
    void display(std::int64_t id, int index);

    QLabel* label() const { return label_; }
    QToolButton* moveUpButton() const { return up_; }
    QToolButton* removeButton() const { return remove_; }
    QComboBox* picker() const { return picker_; }
    QLineEdit* textField() const { return text_; }

  private:
    WheelItemRow row() const { return WheelItemRow(engine_, id_, index_); }
    void showDetail(const WheelItemRow& row);
    // The item's payload on the engine and layer shown now, as a chooser captures it: `read`
    // takes it out of the item, `make` builds the item that carries a new one.
    template <typename T>
    CapturedField<T> itemField(std::function<T(const GestureAction&)> read,
                               std::function<GestureAction(const T&)> make) const {
        const auto index = static_cast<std::size_t>(index_);
        return CapturedField<T>(
            CapturedMapping(engine_, id_),
            [index, read](const EncoderMapping& m) {
                return read(index < m.wheelItems.size() ? m.wheelItems[index]
                                                        : GestureAction::none());
            },
            [index, make](EncoderMapping& m, const T& value) {
                if (index < m.wheelItems.size()) m.wheelItems[index] = make(value);
            });
    }

    ControlEngine& engine_;
    std::shared_ptr<const InspectorRowsSetup> setup_;
    std::int64_t id_ = 0;
    int index_ = 0;
    QLabel* label_;
    QHBoxLayout* detail_;
    QComboBox* picker_;
    QLineEdit* text_;
    QLabel* note_;
    BoundField* field_ = nullptr;
    WheelItemRow::Detail fieldDetail_ = WheelItemRow::Detail::none;
    std::vector<std::string> values_;
    QToolButton* up_;
    QToolButton* remove_;
};

// The "Add Item" pull-down at the trailing edge of its row.
class AddWheelItemMenuView : public QWidget {
  public:
    AddWheelItemMenuView(ControlEngine& engine, std::shared_ptr<const InspectorRowsSetup> setup,
                         QWidget* parent = nullptr);

    void display(std::int64_t id);
    QPushButton* button() const { return button_; }

  private:
    void add(AddWheelItemMenu::Entry entry);

    ControlEngine& engine_;
    std::shared_ptr<const InspectorRowsSetup> setup_;
    std::int64_t id_ = 0;
    QPushButton* button_;
};

}  // namespace veldrin
