#include "Veldrin/UI/Models/Inspector/PressSection.h"

#include <algorithm>

#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

constexpr const char* kPressingHelp =
    "Its own action is what this control's target does when pressed (mute, play…). Turn up or "
    "down steps the level, repeating while held, like volume keys: one button for up, another "
    "for down.";
constexpr const char* kHoldModeNote =
    "Use a hold mode (CC Hold, the Midi Fighter Utility's default) for push-and-turn, long "
    "press and double press.";
constexpr const char* kNoShiftLayerNote =
    "Set up this knob's Shift layer (the Shift layer button above) for push-and-turn to "
    "switch to.";
constexpr const char* kBelongsNote = "Push mode and gestures belong to the knob (its main setup).";

template <typename E>
std::vector<RowChoice> choices(const std::vector<E>& values, E current) {
    std::vector<RowChoice> options;
    for (E value : values) {
        const auto cases = allCases<E>();
        const double place =
            static_cast<double>(std::find(cases.begin(), cases.end(), value) - cases.begin());
        options.push_back({std::string(label(value)), place, value == current});
    }
    return options;
}

}  // namespace

PressSection::PressSection(const KnobInspector& inspector)
    : inspector_(inspector), mapping_(inspector.mapping()) {}

std::optional<PressSection::Gesture> PressSection::pressing() const {
    switch (mapping_.kind) {
        case TargetKind::none:
        case TargetKind::keyboard:
        case TargetKind::wheel:
        case TargetKind::shift:
            return std::nullopt;
        default:
            break;
    }
    if (mapping_.isLocked || mapping_.turnsNothing()) return std::nullopt;
    return Gesture{GestureField::pressAction, "Pressing", "Its own action", true, kPressingHelp};
}

std::optional<PressSection::PushModeRow> PressSection::pushMode() const {
    if (const auto knob = inspector_.hardware()) {
        return PushModeRow{knob->switchAction.label(),
                           {},
                           "The switch's Action Type, read from the Twister (change it in the Midi "
                           "Fighter Utility)"};
    }
    if (inspector_.editsShiftLayer() || !inspector_.engine().layout().isTwister()) {
        return std::nullopt;
    }
    return PushModeRow{std::nullopt, choices(allCases<PushMode>(), mapping_.pushMode),
                       "Must match the switch's Action Type in the Midi Fighter Utility"};
}

std::optional<PressSection::Picker> PressSection::switchLED() const {
    const ControllerLayout& layout = inspector_.engine().layout();
    if (mapping_.kind == TargetKind::none || mapping_.isLocked || !layout.presses.switchLED ||
        !layout.canLight(static_cast<int>(inspector_.slot()))) {
        return std::nullopt;
    }
    return Picker{"Switch LED", choices(allCases<IndicatorMode>(), mapping_.indicator),
                  "“LED = state” lights the switch LED while playing / muted / on"};
}

bool PressSection::showsGestures() const {
    return !inspector_.editsShiftLayer() && mapping_.kind != TargetKind::none &&
           !mapping_.isLocked && !isToggle(mapping_.pushMode);
}

std::vector<PushTurnAction> PressSection::pushTurnOptions() const {
    std::vector<PushTurnAction> options{PushTurnAction::none};
    if (mapping_.kind != TargetKind::keyboard) options.push_back(PushTurnAction::fine);
    options.push_back(PushTurnAction::alternate);
    if (std::find(options.begin(), options.end(), mapping_.pushTurn) == options.end()) {
        options.push_back(mapping_.pushTurn);
    }
    return options;
}

std::optional<PressSection::Picker> PressSection::pushTurn() const {
    const ControllerLayout& layout = inspector_.engine().layout();
    if (!showsGestures() || !layout.presses.pushAndTurn ||
        !layout.canTurn(static_cast<int>(inspector_.slot()))) {
        return std::nullopt;
    }
    return Picker{"Push + turn", choices(pushTurnOptions(), mapping_.pushTurn),
                  "What turning does while you hold the switch. Fine adjust moves the same "
                  "control at a quarter of the speed; Shift layer switches the knob to its Shift "
                  "layer (level, push and colors) until you let go."};
}

std::optional<PressSection::Gesture> PressSection::longPress() const {
    const PressProfile& presses = inspector_.engine().layout().presses;
    if (!showsGestures() || !presses.longPress) return std::nullopt;
    return Gesture{GestureField::longPress, *presses.longPress, "Nothing", false,
                   presses.longPressHelp};
}

std::optional<PressSection::Gesture> PressSection::doublePress() const {
    const PressProfile& presses = inspector_.engine().layout().presses;
    if (!showsGestures() || !presses.doublePress) return std::nullopt;
    return Gesture{GestureField::doublePress, *presses.doublePress, "Nothing", false,
                   presses.doublePressHelp};
}

std::optional<PressSection::Footer> PressSection::footer() const {
    const PressProfile& presses = inspector_.engine().layout().presses;
    const bool unassigned = mapping_.kind == TargetKind::none || mapping_.isLocked;
    if (inspector_.editsShiftLayer()) {
        if (unassigned) return Footer{kBelongsNote, false};
        return Footer{"Pressing does this layer's push action while Shift is on. " +
                          std::string(kBelongsNote),
                      false};
    }
    if (!presses.pressHelp.empty()) return Footer{presses.pressHelp, false};
    if (!unassigned && isToggle(mapping_.pushMode)) return Footer{kHoldModeNote, false};
    if (mapping_.pushTurn == PushTurnAction::alternate &&
        !inspector_.engine().config().hasShiftLayer(inspector_.slot())) {
        return Footer{kNoShiftLayerNote, true};
    }
    return std::nullopt;
}

void PressSection::setPushMode(ControlEngine& engine, std::int64_t id, PushMode mode) {
    editMapping(engine, id, [mode](EncoderMapping& m) { m.pushMode = mode; });
}

void PressSection::setIndicator(ControlEngine& engine, std::int64_t id, IndicatorMode mode) {
    editMapping(engine, id, [mode](EncoderMapping& m) { m.indicator = mode; });
}

void PressSection::setPushTurn(ControlEngine& engine, std::int64_t id, PushTurnAction action) {
    editMapping(engine, id, [action](EncoderMapping& m) { m.pushTurn = action; });
}

}  // namespace veldrin
