#include "VeldrinCore/Model/ShiftButton.h"

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

Json JsonCoding<ShiftButton>::encode(const ShiftButton& button) {
    return JsonObjectWriter()
        .set("channel", button.channel)
        .set("number", button.number)
        .set("isNote", button.isNote)
        .set("behavior", button.behavior)
        .take();
}

ShiftButton JsonCoding<ShiftButton>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    return ShiftButton{
        .channel = reader.required<std::int64_t>("channel"),
        .number = reader.required<std::int64_t>("number"),
        .isNote = reader.required<bool>("isNote"),
        .behavior = reader.required<ShiftButton::Behavior>("behavior"),
    };
}

}  // namespace veldrin
