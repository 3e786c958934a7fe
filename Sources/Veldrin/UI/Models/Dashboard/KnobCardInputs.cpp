#include "Veldrin/UI/Models/Dashboard/KnobCardInputs.h"

#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBlinking.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"

namespace veldrin {

KnobCardInputs KnobCardInputs::read(const ControlEngine& engine, int id, Reading reading) {
    const LayerFeedback& feedback = engine.layerFeedback();
    const ControllerLayout& layout = engine.layout();
    const int slot = id % 256;

    KnobCardInputs in;
    in.mapping = engine.config().mapping(id);
    const std::optional<std::uint8_t> meterValue = engine.meters().meterValue(id);
    in.value = meterValue ? *meterValue : feedback.value(id);
    in.isValueKnown = meterValue || feedback.isValueKnown(id);
    in.indicator = feedback.indicator(id);
    in.ledColor = feedback.ledColor(id);
    in.status = feedback.status(id);
    if (reading.takesValueText) in.valueText = feedback.valueText(id);
    in.hasShiftLayer = engine.config().hasShiftLayer(slot);
    in.isBlinkDark = feedback.isAlerting(id) && !*engine.blinking().blinkIsLit();
    in.isSilenced = feedback.isSilenced(id);
    in.inactiveReason = feedback.inactiveReason(id);

    const ControlKind kind = layout.kind(id);
    in.isFader = enumEntry(kind).isFader;
    in.isPad = kind == ControlKind::pad;
    in.padShape = layout.padShape(id);
    in.padHasRim = layout.padHasRim(id);
    in.knobStyle = layout.knobStyle(id);
    in.showsSwitch = layout.canLight(id);
    in.number = layout.controlTag(id);

    if (layout.hasSecondDisplay) {
        KnobScreen screen;
        screen.text = feedback.valueText(id);
        const auto& screenMeters = engine.meters().screenMeters();
        if (meterValue) {
            screen.meter = *meterValue / 127.0;
        } else if (const auto level = screenMeters.find(slot);
                   reading.showsScreenMeters && level != screenMeters.end()) {
            screen.meter = level->second;
        }
        in.screen = std::move(screen);
    }

    if (const auto& settings = *engine.twister().settings();
        settings && slot < static_cast<int>(settings->knobs.size())) {
        if (const auto& knob = settings->knobs[static_cast<std::size_t>(slot)])
            in.twisterColors = StoredColors{knob->inactiveColor, knob->activeColor};
    }
    return in;
}

}  // namespace veldrin
