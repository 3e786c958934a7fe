#include "VeldrinCore/Engine/EngineFeedback.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineBlinking.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Engine/EngineWheels.h"
#include "VeldrinCore/Engine/MappingRef.h"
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
    const EncoderMapping mapping = engine_.config().mapping(id);
    if (mapping.kind == TargetKind::none) return;
    if (const auto hand = engine_.layerFeedback().lastHardwareInput(id);
        hand && engine_.services().clock.now() - *hand <= kHandTurnGuardSeconds) {
        return;
    }
    const auto value = static_cast<std::uint8_t>(MIDIValue::cc(level));
    if (engine_.layerFeedback().isValueKnown(id) && engine_.layerFeedback().value(id) == value)
        return;
    if (mapping.wrapsAround() && engine_.layerFeedback().isValueKnown(id)) {
        const int d =
            std::abs(static_cast<int>(value) - static_cast<int>(engine_.layerFeedback().value(id)));
        if (std::min(d, 127 - d) < 2) return;
    }
    engine_.layerFeedback().setValue(id, value);
    engine_.scheduleUIRefresh();
    engine_.layerFeedback().setValueKnown(id, true);
    engine_.scheduleUIRefresh();
    engine_.turns().releaseFader(id);

    const int slot = id % AppConfig::slotCount;
    const bool shown = engine_.activeID(slot) == id;
    if (!shown && engine_.driver().showsMeters()) {
        engine_.driver().secondValue(slot, secondValue(slot));
    }
    if (engine_.meters().showsMeter(slot) && shown) return;
    if (engine_.isLEDTestEnabled()) return;
    engine_.driver().ring(engine_.config().mapping(id), value, shown);
}

void EngineFeedback::targetIndicatorDidChange(int id, bool isOn) {
    if (!LayerArray<int>::isValid(id)) return;
    if (engine_.layerFeedback().indicator(id) == isOn) return;
    engine_.layerFeedback().setIndicator(id, isOn);
    engine_.changed.notify();
    if (!engine_.isLEDTestEnabled()) sendIndicator(engine_.config().mapping(id));
}

void EngineFeedback::targetColorDidChange(int id, std::optional<double> hue) {
    if (!LayerArray<int>::isValid(id)) return;
    if (engine_.layerFeedback().ledColor(id) == hue) return;
    engine_.layerFeedback().setLEDColor(id, hue);
    engine_.changed.notify();
    if (!engine_.isLEDTestEnabled()) sendIndicator(engine_.config().mapping(id));
}

void EngineFeedback::targetAlertDidChange(int id, bool alert) {
    if (!engine_.layerFeedback().setAlerting(id, alert)) return;
    if (alert) {
        if (!engine_.layout().isTwister() && !engine_.isLEDTestEnabled()) {
            sendIndicator(engine_.config().mapping(id));
        }
    } else {
        if (!engine_.isLEDTestEnabled()) sendIndicator(engine_.config().mapping(id));
    }
    engine_.changed.notify();
    updateBlinkTimer();
}

void EngineFeedback::targetSilencedDidChange(int id, bool silenced) {
    if (!engine_.layerFeedback().setSilenced(id, silenced)) return;
    engine_.changed.notify();
    if (engine_.activeID(id % AppConfig::slotCount) == id) {
        engine_.layers().applyRingBrightness(engine_.config().mapping(id));
    }
}

void EngineFeedback::targetInactiveDidChange(int id, std::optional<std::string> reason) {
    const bool had = engine_.layerFeedback().isInactive(id);
    const bool has = reason.has_value();
    if (!engine_.layerFeedback().setInactiveReason(id, std::move(reason))) return;
    engine_.changed.notify();
    if (had != has && engine_.activeID(id % AppConfig::slotCount) == id) {
        engine_.layers().applyRingBrightness(engine_.config().mapping(id));
    }
}

void EngineFeedback::updateBlinkTimer() {
    engine_.blinking().updateBlinkTimer();
}

void EngineFeedback::sendIndicator(const EncoderMapping& mapping) {
    if (mapping.isLocked || mapping.indicator == IndicatorMode::twister) return;
    const int id = static_cast<int>(mapping.id);
    const auto indicator = engine_.layerFeedback().indicator(id);
    if (mapping.kind == TargetKind::none || !indicator) {
        if (mapping.offColor) sendSwitchLED(mapping, false);
        return;
    }
    const bool lit = mapping.indicator == IndicatorMode::inverted ? !*indicator : *indicator;
    if (!lit) {
        sendSwitchLED(mapping, false);
        return;
    }
    const auto hue = engine_.layerFeedback().ledColor(id);
    if (!hue) {
        sendSwitchLED(mapping, true);
        return;
    }
    if (engine_.layers().isActive(mapping)) {
        engine_.driver().switchLED(mapping, clampedColor(TwisterColorWheel::value(*hue), 0, 255));
    }
}

void EngineFeedback::sendSwitchLED(const EncoderMapping& mapping, bool lit) {
    if (!engine_.layers().isActive(mapping)) return;
    auto& driver = engine_.driver();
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
    if (!engine_.layout().isTwister()) return false;
    const auto& settings = *engine_.twister().settings();
    if (!settings) return false;
    const auto slot = static_cast<std::size_t>(mapping.slot());
    if (slot >= settings->knobs.size() || !settings->knobs[slot]) return false;
    const auto& knob = *settings->knobs[slot];
    return (lit ? knob.activeColor : knob.inactiveColor) == 0;
}

std::vector<EncoderMapping> EngineFeedback::assignedMappings() const {
    auto mappings = engine_.layers().activeMappings();
    std::erase_if(mappings, [](const EncoderMapping& m) { return !m.isAssigned(); });
    return mappings;
}

void EngineFeedback::resyncLEDs() {
    const auto& config = engine_.config();
    auto& driver = engine_.driver();
    auto& layers = engine_.layers();
    // The UA mixer reports its followed values again; its answers reach the rings through the
    // targets like any other report.
    if (auto* mixer = engine_.services().uaMixer) mixer->refreshSubscribedValues();
    for (const auto& m : assignedMappings()) {
        if (engine_.layerFeedback().isValueKnown(m.id))
            driver.ring(m, engine_.layerFeedback().value(m.id), layers.isActive(m));
    }
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        if (!config.hasShiftLayer(slot)) continue;
        const EncoderMapping shifted = config.mapping(slot + AppConfig::slotCount);
        if (engine_.layerFeedback().isValueKnown(shifted.id)) {
            driver.ring(shifted, engine_.layerFeedback().value(shifted.id),
                        layers.isActive(shifted));
        }
    }
    for (const auto& m : layers.activeMappings()) {
        const int id = static_cast<int>(m.id);
        sendIndicator(m);
        if (engine_.layerFeedback().isDimmed(id) || (m.isWheel() && !m.isLocked)) {
            layers.applyRingBrightness(m);
        }
        if (m.turnsNothing() && !m.isLocked) layers.emptyRing(m, true);
        if (m.isWheel() && engine_.wheels().openWheelID() != id) layers.parkWheelEncoder(id);
    }
}

// App controls show whether what they stand for is in effect: their setup, their scene, the
// Shift layer, the meter view, their bank.
void EngineFeedback::showAppControls() {
    const auto activeSetup = engine_.setups().activeSetupID();
    const auto& currentScene = *engine_.scenes().currentSnapshotID();
    auto& banks = engine_.banks();
    const auto& config = engine_.config();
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
                isOn = banks.isShifted();
                break;
            case AppPress::toggleMeterView:
                isOn = banks.isMeterView();
                break;
            case AppPress::goToBank:
                isOn = mapping.appBank == banks.shownBank();
                break;
            default:
                continue;
        }
        if (engine_.layerFeedback().indicator(id) == isOn) continue;
        engine_.layerFeedback().setIndicator(id, isOn);
        if (engine_.activeID(id % AppConfig::slotCount) == id) sendIndicator(mapping);
    }
}

void EngineFeedback::markTouched(int slot) {
    engine_.turns().markTouched(slot);
}

void EngineFeedback::scheduleSync(int slot) {
    engine_.turns().scheduleSync(slot);
}

std::optional<SecondValue> EngineFeedback::secondValue(int slot) const {
    return engine_.pans().secondValue(slot);
}

void EngineFeedback::updateScreenMeters() {
    engine_.meters().updateScreenMeters();
}
void EngineFeedback::updatePanChannels() {
    engine_.pans().updatePanChannels();
}
void EngineFeedback::updateLiveBox() {
    engine_.meters().updateLiveBox();
}
void EngineFeedback::startMeterView() {
    engine_.meters().startMeterView();
}
void EngineFeedback::stopMeterView() {
    engine_.meters().stopMeterView();
}

std::optional<std::string> EngineFeedback::obsMeterSource(const EncoderMapping& m) {
    if (m.kind != TargetKind::obs || m.obsInput.empty()) return std::nullopt;
    const bool metered =
        m.obsTurn == OBSTurn::volume || (m.obsTurn == OBSTurn::none && m.obsPush == OBSPush::mute);
    if (!metered) return std::nullopt;
    return "obs:" + m.obsInput;
}

std::optional<std::string> EngineFeedback::liveMeterSource(const EncoderMapping& m) {
    if (m.kind != TargetKind::live) return std::nullopt;
    const bool metered =
        usesTrack(m.liveTurn) || (m.liveTurn == LiveTurn::none && usesTrack(m.livePush));
    if (!metered) return std::nullopt;
    return "live:" + std::to_string(m.liveTrack);
}

// Scenes and setups are read by their own parts.
void EngineFeedback::loadSnapshots() {
    engine_.scenes().loadSnapshots();
}

void EngineFeedback::loadSetups() {
    engine_.setups().loadSetups();
}

}  // namespace veldrin
