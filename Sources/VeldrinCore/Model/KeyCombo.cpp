#include "VeldrinCore/Model/KeyCombo.h"

#include "VeldrinCore/Foundation/Hashing.h"
#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {

bool operator==(const KeyCombo& a, const KeyCombo& b) {
    return a.keyCode == b.keyCode && a.modifiers == b.modifiers &&
           text::equal(a.keyName, b.keyName);
}

}  // namespace veldrin

std::size_t std::hash<veldrin::KeyCombo>::operator()(
    const veldrin::KeyCombo& combo) const noexcept {
    std::size_t seed = 0;
    veldrin::hashCombine(seed, combo.keyCode);
    veldrin::hashCombine(seed, combo.modifiers);
    veldrin::hashCombine(seed, veldrin::text::hash(combo.keyName));
    return seed;
}
