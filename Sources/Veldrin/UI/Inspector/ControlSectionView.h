#pragma once

#include <cstdint>
#include <vector>

#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Models/Inspector/ControlSection.h"

class QComboBox;
class QLabel;

namespace veldrin {

class InspectorSlot;
struct InspectorObjects;
class KnobInspector;

// The "Control" section: the Controls menu, the chosen kind's rows (a slot filled elsewhere),
// the keyboard's pan display menu, and a footer with the target's status. A locked control
// shows only its note.
class ControlSectionView : public FormSection {
  public:
    // `targetRows` may be null: the section then has no rows under the menu.
    ControlSectionView(InspectorObjects& objects, InspectorSlot* targetRows,
                       QWidget* parent = nullptr);

    void display(const KnobInspector& inspector);

    QComboBox* targetMenu() const { return kinds_; }
    QComboBox* panDisplay() const { return pan_; }
    QWidget* lockedNote() const { return locked_; }
    QWidget* statusLine() const { return status_; }
    QLabel* statusText() const { return statusText_; }
    QLabel* shiftHint() const { return shiftHint_; }

  private:
    InspectorObjects& o_;
    std::int64_t id_ = 0;
    std::vector<ControlSection::KindEntry> kindEntries_;
    std::vector<ControlSection::PanEntry> panEntries_;
    QWidget* locked_;
    QLabel* lockIcon_;
    QWidget* kindRow_;
    QComboBox* kinds_;
    InspectorSlot* targetRows_;
    // The rows were hidden for a locked control's note (rather than by themselves).
    bool rowsHiddenByNote_ = false;
    QWidget* panRow_;
    QComboBox* pan_;
    QWidget* status_;
    QLabel* statusIcon_;
    QLabel* statusText_;
    QLabel* shiftHint_;
};

}  // namespace veldrin
