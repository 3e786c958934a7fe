#include "Veldrin/UI/Models/Settings/LearnedButtonModel.h"

#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

namespace {

std::optional<ShiftButton>& buttonOf(AppConfig& config, LearnedButtonModel::Which which) {
    return which == LearnedButtonModel::Which::shift ? config.shiftButton : config.meterButton;
}

}  // namespace

LearnedButtonModel::LearnedButtonModel(ControlEngine& engine, Which which)
    : engine_(engine), which_(which) {}

const char* LearnedButtonModel::header() const {
    return which_ == Which::shift ? "Shift button" : "Meter view button";
}

const char* LearnedButtonModel::footer() const {
    return which_ == Which::shift ? "Knobs with a Shift layer use it while Shift is on."
                                  : "UA Console knobs' rings show their channels' live meters.";
}

std::array<const char*, 2> LearnedButtonModel::behaviorTitles() const {
    if (which_ == Which::shift) return {"Each press toggles Shift", "Shift follows the button"};
    return {"Each press toggles the meter view", "Meter view follows the button"};
}

const std::optional<ShiftButton>& LearnedButtonModel::button() const {
    const AppConfig& config = engine_.config();
    return which_ == Which::shift ? config.shiftButton : config.meterButton;
}

LearnedButtonModel::Shown LearnedButtonModel::shown() const {
    Shown shown;
    shown.isLearning =
        which_ == Which::shift ? engine_.isLearningShiftButton() : engine_.isLearningMeterButton();
    const auto& learned = button();
    shown.value = learned ? learned->label() : kNone;
    shown.learnTitle = learned ? kLearnAgain : kLearn;
    shown.canClear = learned.has_value();
    if (learned) shown.behavior = learned->behavior;
    return shown;
}

std::vector<Connection> LearnedButtonModel::observe(const std::function<void()>& handler) {
    std::vector<Connection> connections;
    connections.push_back(
        engine_.publishedConfig().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        engine_.publishedLearningButton().changed.connect([handler](const auto&) { handler(); }));
    return connections;
}

void LearnedButtonModel::learn() {
    if (which_ == Which::shift) {
        engine_.learnShiftButton();
    } else {
        engine_.learnMeterButton();
    }
}

void LearnedButtonModel::cancel() {
    engine_.cancelLearningButton();
}

void LearnedButtonModel::clear() {
    if (!button()) return;
    engine_.modifyConfig([&](AppConfig& config) { buttonOf(config, which_).reset(); });
}

void LearnedButtonModel::setBehavior(ShiftButton::Behavior behavior) {
    const auto& learned = button();
    if (!learned || learned->behavior == behavior) return;
    engine_.modifyConfig([&](AppConfig& config) { buttonOf(config, which_)->behavior = behavior; });
}

}  // namespace veldrin
