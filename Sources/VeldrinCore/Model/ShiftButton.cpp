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
