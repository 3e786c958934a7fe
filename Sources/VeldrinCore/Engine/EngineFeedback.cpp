#include "VeldrinCore/Engine/EngineFeedback.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Engine/EngineWheels.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/MappingRef.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Midi/MIDIValue.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/UA/UAMixerValues.h"

namespace veldrin {

namespace {

// A target report this soon after a hand turn of the same layer would fight the hand.
constexpr double kHandTurnGuardSeconds = 0.25;

std::uint8_t clampedColor(std::int64_t color, std::int64_t low, std::int64_t high) {
    return static_cast<std::uint8_t>(std::clamp(color, low, high));
}

}  // namespace

void EngineFeedback::targetDidChange(int id, double level) {
    if (!LayerArray<int>::isValid(id)) return;
    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    if (mapping.kind == TargetKind::none) return;
    if (const auto hand = uses_.layerFeedback.lastHardwareInput(id);
        hand && uses_.clock.now() - *hand <= kHandTurnGuardSeconds) {
        return;
    }
    const auto value = static_cast<std::uint8_t>(MIDIValue::cc(level));
    if (uses_.layerFeedback.isValueKnown(id) && uses_.layerFeedback.value(id) == value) return;
    if (mapping.wrapsAround() && uses_.layerFeedback.isValueKnown(id)) {
        const int d =
            std::abs(static_cast<int>(value) - static_cast<int>(uses_.layerFeedback.value(id)));
        if (std::min(d, 127 - d) < 2) return;
    }
    uses_.layerFeedback.setValue(id, value);
    uses_.uiRefresh.schedule();
    uses_.layerFeedback.setValueKnown(id, true);
    uses_.uiRefresh.schedule();
    uses_.turns.releaseFader(id);

    const int slot = id % AppConfig::slotCount;
    const bool shown = uses_.layers.activeID(slot) == id;
    if (!shown && uses_.driver.showsMeters()) {
        uses_.driver.secondValue(slot, uses_.pans.secondValue(slot));
    }
    if (uses_.meters.showsMeter(slot) && shown) return;
    if (*uses_.ledTestEnabled) return;
    uses_.driver.ring(uses_.configSource.config().mapping(id), value, shown);
}

void EngineFeedback::targetIndicatorDidChange(int id, bool isOn) {
    if (!LayerArray<int>::isValid(id)) return;
    if (uses_.layerFeedback.indicator(id) == isOn) return;
    uses_.layerFeedback.setIndicator(id, isOn);
    uses_.changed.notify();
    if (!*uses_.ledTestEnabled) sendIndicator(uses_.configSource.config().mapping(id));
}

void EngineFeedback::targetColorDidChange(int id, std::optional<double> hue) {
    if (!LayerArray<int>::isValid(id)) return;
    if (uses_.layerFeedback.ledColor(id) == hue) return;
    uses_.layerFeedback.setLEDColor(id, hue);
    uses_.changed.notify();
    if (!*uses_.ledTestEnabled) sendIndicator(uses_.configSource.config().mapping(id));
}

void EngineFeedback::targetAlertDidChange(int id, bool alert) {
    if (!uses_.layerFeedback.setAlerting(id, alert)) return;
    if (alert) {
        if (!uses_.driver.layout().isTwister() && !*uses_.ledTestEnabled) {
            sendIndicator(uses_.configSource.config().mapping(id));
        }
    } else {
        if (!*uses_.ledTestEnabled) sendIndicator(uses_.configSource.config().mapping(id));
    }
    uses_.changed.notify();
    uses_.updateBlinkTimer();
}

void EngineFeedback::targetSilencedDidChange(int id, bool silenced) {
    if (!uses_.layerFeedback.setSilenced(id, silenced)) return;
    uses_.changed.notify();
    if (uses_.layers.activeID(id % AppConfig::slotCount) == id) {
        uses_.layers.applyRingBrightness(uses_.configSource.config().mapping(id));
    }
}

void EngineFeedback::targetInactiveDidChange(int id, std::optional<std::string> reason) {
    const bool had = uses_.layerFeedback.isInactive(id);
    const bool has = reason.has_value();
    if (!uses_.layerFeedback.setInactiveReason(id, std::move(reason))) return;
    uses_.changed.notify();
    if (had != has && uses_.layers.activeID(id % AppConfig::slotCount) == id) {
        uses_.layers.applyRingBrightness(uses_.configSource.config().mapping(id));
    }
}

void EngineFeedback::sendIndicator(const EncoderMapping& mapping) {
    if (mapping.isLocked || mapping.indicator == IndicatorMode::twister) return;
    const int id = static_cast<int>(mapping.id);
    const auto indicator = uses_.layerFeedback.indicator(id);
    if (mapping.kind == TargetKind::none || !indicator) {
        if (mapping.offColor) sendSwitchLED(mapping, false);
        return;
    }
    const bool lit = mapping.indicator == IndicatorMode::inverted ? !*indicator : *indicator;
    if (!lit) {
        sendSwitchLED(mapping, false);
        return;
    }
    const auto hue = uses_.layerFeedback.ledColor(id);
    if (!hue) {
        sendSwitchLED(mapping, true);
        return;
    }
    if (uses_.layers.isActive(mapping)) {
        uses_.driver.switchLED(mapping, clampedColor(TwisterColorWheel::value(*hue), 0, 255));
    }
}

void EngineFeedback::sendSwitchLED(const EncoderMapping& mapping, bool lit) {
    if (!uses_.layers.isActive(mapping)) return;
    auto& driver = uses_.driver;
    const auto color = lit ? mapping.onColor : mapping.offColor;
    if (!color) {
        if (lit) {
            driver.switchLED(mapping, twisterStoredColorIsBlack(mapping, true) ? 1 : 127);
        } else {
            driver.switchLED(mapping, 0);
        }
    } else if (*color == 0) {
        // Value 0 shows the knob's stored colour, so a dark LED is made by brightness instead.
        if (twisterStoredColorIsBlack(mapping, lit)) {
            driver.switchLED(mapping, lit ? 127 : 0);
        } else {
            driver.dimSwitchLED(mapping);
        }
    } else {
        driver.switchLED(mapping, clampedColor(*color, 1, 126));
    }
}

bool EngineFeedback::twisterStoredColorIsBlack(const EncoderMapping& mapping, bool lit) const {
    if (!uses_.driver.layout().isTwister()) return false;
    const auto& settings = *uses_.twister.settings();
    if (!settings) return false;
    const auto slot = static_cast<std::size_t>(mapping.slot());
    if (slot >= settings->knobs.size() || !settings->knobs[slot]) return false;
    const auto& knob = *settings->knobs[slot];
    return (lit ? knob.activeColor : knob.inactiveColor) == 0;
}

std::vector<EncoderMapping> EngineFeedback::assignedMappings() const {
    auto mappings = uses_.layers.activeMappings();
    std::erase_if(mappings, [](const EncoderMapping& m) { return !m.isAssigned(); });
    return mappings;
}

void EngineFeedback::resyncLEDs() {
    const auto& config = uses_.configSource.config();
    auto& driver = uses_.driver;
    auto& layers = uses_.layers;
    // The UA mixer reports its followed values again; its answers reach the rings through the
    // targets like any other report.
    if (uses_.uaMixer) uses_.uaMixer->refreshSubscribedValues();
    for (const auto& m : assignedMappings()) {
        if (uses_.layerFeedback.isValueKnown(m.id))
            driver.ring(m, uses_.layerFeedback.value(m.id), layers.isActive(m));
    }
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        if (!config.hasShiftLayer(slot)) continue;
        const EncoderMapping shifted = config.mapping(slot + AppConfig::slotCount);
        if (uses_.layerFeedback.isValueKnown(shifted.id)) {
            driver.ring(shifted, uses_.layerFeedback.value(shifted.id), layers.isActive(shifted));
        }
    }
    for (const auto& m : layers.activeMappings()) {
        const int id = static_cast<int>(m.id);
        sendIndicator(m);
        if (uses_.layerFeedback.isDimmed(id) || (m.isWheel() && !m.isLocked)) {
            layers.applyRingBrightness(m);
        }
        if (m.turnsNothing() && !m.isLocked) layers.emptyRing(m, true);
        if (m.isWheel() && uses_.wheels.openWheelID() != id) layers.parkWheelEncoder(id);
    }
}

// App controls show whether what they stand for is in effect: their setup, their scene, the
// Shift layer, the meter view, their bank.
void EngineFeedback::showAppControls() {
    const auto activeSetup = uses_.activeSetup();
    const auto& currentScene = uses_.currentScene();
    const auto& config = uses_.configSource.config();
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        const MappingRef ref(config, id);
        const EncoderMapping& mapping = *ref;
        if (mapping.kind != TargetKind::app || mapping.appTurn != AppTurn::none) continue;
        bool isOn = false;
        switch (mapping.appPress) {
            case AppPress::switchSetup:
                isOn = mapping.appSetup && mapping.appSetup == activeSetup;
                break;
            case AppPress::recallScene:
                isOn = mapping.appScene && mapping.appScene == currentScene;
                break;
            case AppPress::toggleShift:
                isOn = uses_.layers.isShifted();
                break;
            case AppPress::toggleMeterView:
                isOn = uses_.isMeterView();
                break;
            case AppPress::goToBank:
                isOn = mapping.appBank == uses_.shownBank();
                break;
            default:
                continue;
        }
        if (uses_.layerFeedback.indicator(id) == isOn) continue;
        uses_.layerFeedback.setIndicator(id, isOn);
        if (uses_.layers.activeID(id % AppConfig::slotCount) == id) sendIndicator(mapping);
    }
}

}  // namespace veldrin
