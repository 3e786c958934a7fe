#include "VeldrinCore/Model/KeyModifiers.h"

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

Json JsonCoding<KeyModifiers>::encode(KeyModifiers value) {
    return value.rawValue();
}

KeyModifiers JsonCoding<KeyModifiers>::decode(const Json& json, const std::string& path) {
    return KeyModifiers(JsonCoding<std::uint8_t>::decode(json, path));
}

}  // namespace veldrin
