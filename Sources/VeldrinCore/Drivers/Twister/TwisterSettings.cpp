#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"

namespace veldrin {

using Global = TwisterSettings::Global;
using Knob = TwisterSettings::Knob;
using SideButtons = std::vector<std::optional<TwisterSettings::SideButtonFunction>>;

Json JsonCoding<TwisterSettings>::encode(const TwisterSettings& settings) {
    return JsonObjectWriter()
        .set("global", settings.global)
        .set("knobs", settings.knobs)
        .set("readAt", settings.readAt)
        .take();
}

TwisterSettings JsonCoding<TwisterSettings>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    return TwisterSettings{
        .global = reader.required<Global>("global"),
        .knobs = reader.required<std::vector<std::optional<Knob>>>("knobs"),
        .readAt = reader.required<double>("readAt"),
    };
}

Json JsonCoding<Global>::encode(const Global& global) {
    return JsonObjectWriter()
        .set("systemChannel", global.systemChannel)
        .set("sideButtonsAreBanked", global.sideButtonsAreBanked)
        .set("sideButtons", global.sideButtons)
        .set("rgbBrightness", global.rgbBrightness)
        .set("indicatorBrightness", global.indicatorBrightness)
        .set("ringAnimationChannel", global.ringAnimationChannel)
        .set("switchAnimationChannel", global.switchAnimationChannel)
        .set("bankAnimations", global.bankAnimations)
        .take();
}

Global JsonCoding<Global>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    return Global{
        .systemChannel = reader.optional<int>("systemChannel"),
        .sideButtonsAreBanked = reader.optional<bool>("sideButtonsAreBanked"),
        .sideButtons = reader.required<SideButtons>("sideButtons"),
        .rgbBrightness = reader.optional<int>("rgbBrightness"),
        .indicatorBrightness = reader.optional<int>("indicatorBrightness"),
        .ringAnimationChannel = reader.optional<int>("ringAnimationChannel"),
        .switchAnimationChannel = reader.optional<int>("switchAnimationChannel"),
        .bankAnimations = reader.optional<bool>("bankAnimations"),
    };
}

Json JsonCoding<Knob>::encode(const Knob& knob) {
    return JsonObjectWriter()
        .set("hasDetent", knob.hasDetent)
        .set("sensitivity", knob.sensitivity)
        .set("switchAction", knob.switchAction)
        .set("switchChannel", knob.switchChannel)
        .set("switchNumber", knob.switchNumber)
        .set("encoderChannel", knob.encoderChannel)
        .set("encoderNumber", knob.encoderNumber)
        .set("encoderType", knob.encoderType)
        .set("activeColor", knob.activeColor)
        .set("inactiveColor", knob.inactiveColor)
        .set("detentColor", knob.detentColor)
        .set("ringStyle", knob.ringStyle)
        .set("isSuperKnob", knob.isSuperKnob)
        .set("shiftChannel", knob.shiftChannel)
        .take();
}

Knob JsonCoding<Knob>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    return Knob{
        .hasDetent = reader.required<bool>("hasDetent"),
        .sensitivity = reader.required<int>("sensitivity"),
        .switchAction = reader.required<TwisterSettings::SwitchAction>("switchAction"),
        .switchChannel = reader.required<int>("switchChannel"),
        .switchNumber = reader.required<int>("switchNumber"),
        .encoderChannel = reader.required<int>("encoderChannel"),
        .encoderNumber = reader.required<int>("encoderNumber"),
        .encoderType = reader.required<TwisterSettings::EncoderType>("encoderType"),
        .activeColor = reader.required<int>("activeColor"),
        .inactiveColor = reader.required<int>("inactiveColor"),
        .detentColor = reader.required<int>("detentColor"),
        .ringStyle = reader.optional<RingStyle>("ringStyle"),
        .isSuperKnob = reader.required<bool>("isSuperKnob"),
        .shiftChannel = reader.optional<int>("shiftChannel"),
    };
}

}  // namespace veldrin
