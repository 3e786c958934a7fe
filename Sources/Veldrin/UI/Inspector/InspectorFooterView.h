#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "Veldrin/UI/Models/Inspector/InspectorFooter.h"

class QPushButton;

namespace veldrin {

struct InspectorObjects;
class KnobInspector;

// The inspector's bottom row: Copy, Paste, and the one button the layer's state calls for
// (Unlock, Lock, Unassign or Remove Shift Layer). Each acts at once on the layer shown.
class InspectorFooterView : public QWidget {
  public:
    explicit InspectorFooterView(InspectorObjects& objects, QWidget* parent = nullptr);

    void display(const KnobInspector& inspector);

    QPushButton* copyButton() const { return copy_; }
    QPushButton* pasteButton() const { return paste_; }
    QPushButton* trailingButton() const { return trailing_; }

  private:
    InspectorObjects& o_;
    std::int64_t id_ = 0;
    std::optional<InspectorFooter::Action> action_;
    QPushButton* copy_;
    QPushButton* paste_;
    QPushButton* trailing_;
};

}  // namespace veldrin
