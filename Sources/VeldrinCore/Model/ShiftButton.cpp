#include "VeldrinCore/Model/ShiftButton.h"

namespace veldrin {

std::string ShiftButton::label() const {
    return "Ch " + std::to_string(channel) + " \u00B7 " + (isNote ? "Note" : "CC") + " " +
           std::to_string(number);
}

std::optional<int> ShiftButton::twisterSideButton(std::int64_t systemChannel) const {
    // The Twister's side buttons send control changes 8–31 on its system channel: six
    // buttons on each of four banks.
    if (channel != systemChannel || isNote || number < 8 || number > 31) return std::nullopt;
    return static_cast<int>((number - 8) % 6);
}

}  // namespace veldrin
