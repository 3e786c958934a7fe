#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"

#include <utility>

namespace veldrin {

void KnobClipboard::copy(const EncoderMapping& mapping, std::string sourceKey) {
    sourceKey_ = std::move(sourceKey);
    copied = mapping;
}

bool KnobClipboard::holdsCopyOf(const std::string& engineKey, std::int64_t id) const {
    const auto& mapping = copied.get();
    return mapping && mapping->id == id && sourceKey_ == engineKey;
}

// Slots run four banks of 16 across each of the four rows of 64: slot s is bank
// (s mod 64) ÷ 16 and control (s ÷ 64) × 16 + s mod 16 of that bank.
std::optional<std::string> KnobClipboard::sourceDescription() const {
    const auto& mapping = copied.get();
    if (!mapping) return std::nullopt;
    const std::int64_t slot = ((mapping->id % 256) + 256) % 256;
    const std::int64_t bank = (slot % 64) / 16;
    const std::int64_t control = (slot / 64) * 16 + slot % 16;
    std::string text =
        "Bank " + std::to_string(bank + 1) + " · Knob " + std::to_string(control + 1);
    if (mapping->id > 255) text += " (Shift)";
    return text;
}

}  // namespace veldrin
