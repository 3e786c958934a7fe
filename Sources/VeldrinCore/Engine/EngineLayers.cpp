#include "VeldrinCore/Engine/EngineLayers.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/HoldState.h"
#include "VeldrinCore/Model/AppIdentifiers.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

int EngineLayers::activeID(int slot) const {
    return activeID(slot, engine_.config());
}

int EngineLayers::activeID(int slot, const AppConfig& config) const {
    if (!AppConfig::isSlot(slot)) return slot;
    const bool held = engine_.banks().isShifted() || deviceShifted_.contains(slot);
    const bool shifted = held != previews_.contains(slot);
    return shifted && config.hasShiftLayer(slot) ? slot + AppConfig::slotCount : slot;
}

bool EngineLayers::isActive(const EncoderMapping& mapping) const {
    return activeID(static_cast<int>(mapping.slot())) == mapping.id;
}

std::vector<EncoderMapping> EngineLayers::activeMappings() const {
    const auto& config = engine_.config();
    std::vector<EncoderMapping> mappings;
    mappings.reserve(AppConfig::slotCount);
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        mappings.push_back(config.mapping(activeID(slot, config)));
    }
    return mappings;
}

void EngineLayers::layerChanged(int slot, int oldID) {
    if (!AppConfig::isSlot(slot)) return;
    const int newID = activeID(slot);
    if (newID == oldID) return;
    auto& turns = engine_.turns();
    turns.releaseFader(oldID);
    turns.releaseFader(newID);
    if (engine_.isLEDTestEnabled()) return;

    const auto& config = engine_.config();
    const EncoderMapping mapping = config.mapping(newID);

    // The encoder still stands where the old layer's value left it.
    HoldState* held = engine_.pushes().hold(slot);
    EncoderFrames frames;
    if (const auto* settling = turns.settling(slot)) {
        frames = settling->frames;
    } else if (held) {
        frames = held->frames;
    } else {
        frames = EncoderFrames(static_cast<double>(engine_.layerFeedback().value(oldID)));
    }

    if (mapping.isAssigned() || config.mapping(oldID).isAssigned()) {
        const std::uint8_t value =
            engine_.layerFeedback().isValueKnown(newID) ? engine_.layerFeedback().value(newID) : 0;
        engine_.driver().ring(mapping, value, isActive(mapping));
        frames.moved(value);
    }

    if (!held) {
        turns.settle(slot, frames);
    } else {
        held->frames = frames;
    }

    applyRingBrightness(mapping);

    const bool showsNothingYet = mapping.isAssigned() &&
                                 !engine_.layerFeedback().indicator(newID) && !mapping.offColor &&
                                 mapping.indicator != IndicatorMode::twister;
    if (showsNothingYet) {
        if (isActive(mapping)) engine_.driver().switchLED(mapping, 0);
    } else {
        engine_.feedback().sendIndicator(mapping);
    }
    engine_.feedback().scheduleSync(slot);
}

void EngineLayers::applyRingBrightness(const EncoderMapping& mapping) {
    RingBrightness brightness = RingBrightness::normal;
    if (mapping.hidesRing()) {
        brightness = RingBrightness::dark;
    } else if (!mapping.isLocked && engine_.layerFeedback().isDimmed(mapping.id)) {
        brightness = RingBrightness::dimmed;
    }
    engine_.driver().setRingBrightness(mapping, brightness);
}

void EngineLayers::emptyRing(const EncoderMapping& mapping, bool resettingBrightness) {
    const int id = static_cast<int>(mapping.id);
    engine_.layerFeedback().setValue(id, 0);
    engine_.scheduleUIRefresh();
    engine_.layerFeedback().setValueKnown(id, true);
    engine_.scheduleUIRefresh();
    const bool active = isActive(mapping);
    engine_.driver().ring(mapping, 0, active);
    if (resettingBrightness && active && !engine_.layerFeedback().isDimmed(id)) {
        engine_.driver().resetRingBrightness(mapping);
    }
}

void EngineLayers::setDeviceShifted(int slot, bool isOn) {
    if (isOn) {
        deviceShifted_.insert(slot);
    } else {
        deviceShifted_.erase(slot);
    }
}

bool EngineLayers::parkWheelEncoder(int id) {
    if (!LayerArray<int>::isValid(id)) return false;
    // The layout reduces a layer id to its control itself.
    if (engine_.layout().kind(id) != ControlKind::knobWithRing) return false;
    engine_.layerFeedback().setValue(id, 64);
    engine_.scheduleUIRefresh();
    engine_.layerFeedback().setValueKnown(id, true);
    engine_.scheduleUIRefresh();
    const EncoderMapping mapping = engine_.config().mapping(id);
    engine_.driver().ring(mapping, 64, isActive(mapping));
    return true;
}

std::map<int, std::string> EngineLayers::meterableChannels() const {
    std::map<int, std::string> channels;
    const bool appAudio = engine_.services().defaults.boolValue("meters.appAudio").value_or(false);
    const auto mappings = activeMappings();
    for (const auto& m : mappings) {
        if (!m.isAssigned()) continue;
        const int slot = static_cast<int>(m.slot());
        if (m.kind == TargetKind::uaConsole && !m.parameter.empty() && m.uaTurn != "meters") {
            channels[slot] = m.parameter;
        } else if (auto obs = EngineFeedback::obsMeterSource(m)) {
            channels[slot] = *obs;
        } else if (m.kind == TargetKind::daw) {
            channels[slot] = "daw:" + std::to_string(m.dawStrip);
        } else if (auto live = EngineFeedback::liveMeterSource(m)) {
            channels[slot] = *live;
        } else if (appAudio && m.kind == TargetKind::systemVolume) {
            channels[slot] = "app:system";
        } else if (appAudio && m.kind == TargetKind::appleMusicVolume) {
            channels[slot] = std::string("app:") + AppIdentifiers::appleMusic;
        } else if (appAudio && m.kind == TargetKind::spotifyVolume) {
            channels[slot] = std::string("app:") + AppIdentifiers::spotify;
        }
    }
    return channels;
}

}  // namespace veldrin
