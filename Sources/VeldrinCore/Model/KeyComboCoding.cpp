#include "VeldrinCore/Model/KeyCombo.h"

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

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
