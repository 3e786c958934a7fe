#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"

#include <limits>
#include <variant>

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

KnobSelection::KnobSelection(KeyValueStore& defaults, const std::optional<std::string>& name)
    : defaults_(defaults), prefix_(name ? "window." + *name + "." : "") {
    bank_ = storedPosition(bankKey());
    knob_ = storedPosition(knobKey());
    editsShift_ = defaults_.boolValue(editsShiftKey()).value_or(false);
}

std::string KnobSelection::bankKey() const {
    return prefix_.empty() ? "dashboard.bank" : prefix_ + "bank";
}

std::string KnobSelection::knobKey() const {
    return prefix_.empty() ? "dashboard.knob" : prefix_ + "knob";
}

std::string KnobSelection::editsShiftKey() const {
    return prefix_.empty() ? "inspector.editsShift" : prefix_ + "editsShift";
}

void KnobSelection::setBank(std::int64_t bank) {
    defaults_.setInteger(bankKey(), bank);
    bank_ = bank;
}

void KnobSelection::setKnob(std::int64_t knob) {
    defaults_.setInteger(knobKey(), knob);
    knob_ = knob;
}

void KnobSelection::setEditsShift(bool editsShift) {
    defaults_.setBool(editsShiftKey(), editsShift);
    editsShift_ = editsShift;
}

std::int64_t KnobSelection::storedPosition(const std::string& key) const {
    const auto stored = defaults_.value(key);
    if (!stored || std::holds_alternative<bool>(*stored)) return 0;
    const auto position = defaults_.integerValue(key);
    if (!position || *position < 0 || *position > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return *position;
}

}  // namespace veldrin
