#include "Veldrin/UI/Models/Inspector/KnobInspector.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"

namespace veldrin {

KnobInspector::KnobInspector(const ControlEngine& engine, std::int64_t id,
                             std::optional<int> attentionSlot)
    : engine_(engine), id_(id), attentionSlot_(attentionSlot) {}

EncoderMapping KnobInspector::mapping() const {
    return engine_.config().mapping(id_);
}

EncoderMapping KnobInspector::mainMapping() const {
    return engine_.config().mapping(slot());
}

std::vector<EncoderMapping> KnobInspector::conflicts() const {
    return engine_.config().conflicts(mainMapping());
}

bool KnobInspector::hasConflict() const {
    const EncoderMapping main = mainMapping();
    if (main.kind == TargetKind::none && !main.isLocked) return false;
    return !conflicts().empty();
}

bool KnobInspector::needsAttention() const {
    return attentionSlot_ && *attentionSlot_ == id_;
}

std::optional<TwisterSettings::Knob> KnobInspector::hardware() const {
    const auto& settings = *engine_.twister().settings();
    if (!settings || slot() >= static_cast<std::int64_t>(settings->knobs.size())) {
        return std::nullopt;
    }
    return settings->knobs[static_cast<std::size_t>(slot())];
}

std::optional<std::string> KnobInspector::pressSectionTitle() const {
    const ControllerLayout& layout = engine_.layout();
    if (mapping().isLocked || !layout.presses.press) return std::nullopt;
    if (!layout.canPress(static_cast<int>(slot()))) return std::nullopt;
    return layout.presses.press->empty() ? std::string("Press") : *layout.presses.press;
}

bool KnobInspector::showsTwisterSection() const {
    return !editsShiftLayer() && engine_.layout().isTwister();
}

}  // namespace veldrin
