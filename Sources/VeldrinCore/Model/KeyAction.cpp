#include "VeldrinCore/Model/KeyAction.h"

#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Hashing.h"

namespace veldrin {
std::string KeyAction::label() const {
    if (const auto* keyCombo = comboValue()) return keyCombo->label();
    return std::string(veldrin::label(*mediaKey()));
}

}  // namespace veldrin

std::size_t std::hash<veldrin::KeyAction>::operator()(
    const veldrin::KeyAction& action) const noexcept {
    std::size_t seed = 0;
    veldrin::hashCombine(seed, action.value.index());
    if (const auto* keyCombo = action.comboValue()) {
        veldrin::hashCombine(seed, *keyCombo);
    } else {
        veldrin::hashCombine(seed, veldrin::rawValue(*action.mediaKey()));
    }
    return seed;
}
