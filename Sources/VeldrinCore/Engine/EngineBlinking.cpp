#include "VeldrinCore/Engine/EngineBlinking.h"

#include <cmath>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

constexpr double kBlinkSeconds = 0.35;
constexpr double kLEDTestSeconds = 1.0 / 30.0;
constexpr double kLEDTestPhaseStep = 0.12;
constexpr double kLEDTestPositionOffset = 0.45;

// A wave level 0…1 as a ring value, rounded half away from zero.
std::uint8_t blinkRingValue(double level) {
    if (!std::isfinite(level) || level <= 0) return 0;
    return static_cast<std::uint8_t>(std::round(std::min(level, 1.0) * 127.0));
}

}  // namespace

EngineBlinking::EngineBlinking(Uses uses) : uses_(std::move(uses)) {
    ledTestConnection_ =
        uses_.ledTestEnabled.changed.connect([this](const bool&) { ledTestChanged(); });
}

void EngineBlinking::updateBlinkTimer() {
    if (uses_.layerFeedback.alertingIDs().empty()) {
        blinkTimer_.cancel();
        isLit_ = true;
        return;
    }
    // A control that starts to blink joins the running rhythm.
    if (blinkTimer_.isActive()) return;
    blinkTimer_ = uses_.scheduler.every(kBlinkSeconds, [this] { blinkTick(); });
}

void EngineBlinking::blinkTick() {
    isLit_ = !*isLit_;
    if (*uses_.ledTestEnabled) return;
    const bool lit = *isLit_;
    // A copy: sending may reach a target that changes the set.
    const auto& alerting = uses_.layerFeedback.alertingIDs();
    const std::vector<int> blinking(alerting.begin(), alerting.end());
    for (const int id : blinking) {
        if (uses_.layers.activeID(id % AppConfig::slotCount) != id) continue;
        const EncoderMapping mapping = uses_.configSource.config().mapping(id);
        if (mapping.isLocked || mapping.indicator == IndicatorMode::twister) continue;
        if (lit) {
            uses_.feedback.sendIndicator(mapping);
        } else {
            uses_.driver.dimSwitchLED(mapping);
        }
    }
}

void EngineBlinking::ledTestChanged() {
    const bool enabled = *uses_.ledTestEnabled;
    if (enabled == ledTestRuns_) return;
    ledTestRuns_ = enabled;
    ledTestTimer_.cancel();
    if (enabled) {
        ledTestPhase_ = 0;
        ledTestTimer_ = uses_.scheduler.every(kLEDTestSeconds, [this] { ledTestTick(); });
        return;
    }
    auto& feedback = uses_.feedback;
    feedback.resyncLEDs();
    // The test lit these; without a reported state they go back to their unlit look.
    for (const auto& mapping : feedback.assignedMappings()) {
        if (mapping.indicator == IndicatorMode::twister) continue;
        if (!uses_.layerFeedback.indicator(mapping.id)) feedback.sendSwitchLED(mapping, false);
    }
}

void EngineBlinking::ledTestTick() {
    ledTestPhase_ += kLEDTestPhaseStep;
    auto& feedback = uses_.feedback;
    for (const auto& mapping : feedback.assignedMappings()) {
        const auto position = static_cast<double>(AppConfig::controlOfSlot(mapping.slot()));
        const double level =
            (std::sin(ledTestPhase_ + position * kLEDTestPositionOffset) + 1.0) * 0.5;
        uses_.driver.ring(mapping, blinkRingValue(level), true);
        if (mapping.indicator != IndicatorMode::twister) {
            feedback.sendSwitchLED(mapping, level > 0.5);
        }
    }
}

}  // namespace veldrin
