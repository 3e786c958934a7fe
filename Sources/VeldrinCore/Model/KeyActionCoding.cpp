#include "VeldrinCore/Model/KeyAction.h"

#include <string_view>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

namespace {

constexpr std::string_view kComboCase = "combo";
constexpr std::string_view kMediaCase = "media";

}  // namespace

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
