#include "VeldrinCore/Engine/WheelState.h"

namespace veldrin {

std::optional<std::string> WheelState::Item::appBundleID() const {
    if (appAction || !action) return std::nullopt;
    const auto* open = std::get_if<GestureAction::OpenApp>(&action->value);
    if (!open || open->bundleIdentifier.empty()) return std::nullopt;
    return open->bundleIdentifier;
}

const WheelState::Item* WheelState::selectedItem() const {
    if (selected < 0 || static_cast<std::size_t>(selected) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(selected)];
}

}  // namespace veldrin
