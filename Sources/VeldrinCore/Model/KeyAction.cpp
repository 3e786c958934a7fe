#include "VeldrinCore/Model/KeyAction.h"

#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Hashing.h"

namespace veldrin {
namespace {

constexpr std::string_view kComboCase = "combo";
constexpr std::string_view kMediaCase = "media";

}  // namespace

std::string KeyAction::label() const {
    if (const auto* keyCombo = comboValue()) return keyCombo->label();
    return std::string(veldrin::label(*mediaKey()));
}

Json JsonCoding<KeyAction>::encode(const KeyAction& action) {
    if (const auto* keyCombo = action.comboValue()) {
        return encodeCase(kComboCase, toJson(*keyCombo));
    }
    return encodeCase(kMediaCase, toJson(*action.mediaKey()));
}

KeyAction JsonCoding<KeyAction>::decode(const Json& json, const std::string& path) {
    const auto decoded = decodeCase(json, {kComboCase, kMediaCase}, path);
    const Json& payload = decoded.payload();
    if (decoded.name == kComboCase) {
        return KeyAction::combo(fromJson<KeyCombo>(payload, decoded.payloadPath()));
    }
    return KeyAction::media(fromJson<MediaKey>(payload, decoded.payloadPath()));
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
