#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class KeyValueStore;

// The control a dashboard window has chosen: its bank, the control within the bank, and
// whether the inspector edits the Shift layer. Each window keeps its own under keys named
// after it ("window.<name>.bank", …; the menu-bar panel's are "dashboard.bank",
// "dashboard.knob" and "inspector.editsShift"), read when it is made and written on every
// assignment.
class KnobSelection {
  public:
    // `name` is the controller window's name, or none for the menu-bar panel.
    KnobSelection(KeyValueStore& defaults, const std::optional<std::string>& name);

    const Published<std::int64_t>& bank() const { return bank_; }
    const Published<std::int64_t>& knob() const { return knob_; }
    const Published<bool>& editsShift() const { return editsShift_; }

    void setBank(std::int64_t bank);
    void setKnob(std::int64_t knob);
    void setEditsShift(bool editsShift);

    const std::string& prefix() const { return prefix_; }
    std::string bankKey() const;
    std::string knobKey() const;
    std::string editsShiftKey() const;

  private:
    // A stored position is used only when it is a whole number of at least 0; anything else
    // (a negative number, a fraction, text) reads as 0, so a damaged file never points
    // outside the grid.
    std::int64_t storedPosition(const std::string& key) const;

    KeyValueStore& defaults_;
    std::string prefix_;
    Published<std::int64_t> bank_;
    Published<std::int64_t> knob_;
    Published<bool> editsShift_;
};

}  // namespace veldrin
