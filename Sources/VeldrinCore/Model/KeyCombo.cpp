#include "VeldrinCore/Model/KeyCombo.h"

#include "VeldrinCore/Foundation/Hashing.h"
#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {

bool operator==(const KeyCombo& a, const KeyCombo& b) {
    return a.keyCode == b.keyCode && a.modifiers == b.modifiers &&
           text::equal(a.keyName, b.keyName);
}

Json JsonCoding<KeyCombo>::encode(const KeyCombo& combo) {
    return JsonObjectWriter()
        .set("keyCode", combo.keyCode)
        .set("modifiers", combo.modifiers)
        .set("keyName", combo.keyName)
        .take();
}

KeyCombo JsonCoding<KeyCombo>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    return KeyCombo{
        .keyCode = reader.required<std::uint16_t>("keyCode"),
        .modifiers = reader.required<KeyModifiers>("modifiers"),
        .keyName = reader.required<std::string>("keyName"),
    };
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
