#include "Veldrin/UI/Models/Displays/KnobHUDMessage.h"

#include <cmath>

#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/MutedIcon.h"
#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Shell/KindLabels.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/KnobActivity.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Foundation/Overloaded.h"

namespace veldrin {
namespace {

constexpr const char* kReserved = "Reserved";

std::string eventTitle(const KnobActivity::Event& event) {
    return std::visit(Overloaded{
                          [](const KnobActivity::Bank& bank) { return bank.name; },
                          [](const KnobActivity::Shift& shift) {
                              return std::string(shift.isOn ? "Shift On" : "Shift Off");
                          },
                          [](const KnobActivity::MeterView& view) {
                              return std::string(view.isOn ? "Meter View On" : "Meter View Off");
                          },
                      },
                      event);
}

std::string controlTitle(const ControlEngine& engine, const EncoderMapping& mapping) {
    if (mapping.isLocked) return mapping.name.empty() ? kReserved : mapping.name;
    if (!mapping.name.empty()) return mapping.name;
    if (const auto& label = engine.controlLabel()) return label(mapping);
    return std::string(fallbackKindLabel(mapping.kind));
}

std::string percent(std::uint8_t value) {
    return std::to_string(static_cast<int>(std::lround(value * 100.0 / 127.0))) + "%";
}

}  // namespace

std::optional<KnobHUDMessage> KnobHUDMessage::of(const ControlEngine& engine,
                                                 const KnobActivity& activity) {
    if (activity.event) return KnobHUDMessage{eventTitle(*activity.event), {}};
    // Reports carry layer ids; anything else names no control.
    if (activity.slot < 0 || activity.slot >= 2 * AppConfig::slotCount) return std::nullopt;
    const EncoderMapping mapping = engine.config().mapping(activity.slot);
    if (!mapping.isAssigned() && !mapping.isLocked) return std::nullopt;
    KnobHUDMessage message;
    message.title = controlTitle(engine, mapping);
    message.icon = mapping.icon;
    if (!message.icon && mapping.isAssigned()) {
        if (const auto symbol = TargetKindDisplay::defaultSymbol(mapping.kind))
            message.icon = std::string(*symbol);
    }
    message.isMuted = message.icon && !KnobIcons::appID(*message.icon) &&
                      MutedIcon::isMuted(mapping, engine.layerFeedback().indicator(activity.slot));
    if (activity.gestureText) {
        message.value = *activity.gestureText;
    } else if (activity.kind == KnobActivity::Kind::push && activity.switchOn) {
        message.value = *activity.switchOn ? "On" : "Off";
    } else {
        message.value = percent(engine.layerFeedback().value(activity.slot));
    }
    return message;
}

std::string KnobHUDMessage::line() const {
    if (value.empty()) return title;
    return title + ": " + value;
}

}  // namespace veldrin
