#include "VeldrinCore/Engine/EngineLayers.h"

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Model/AppIdentifiers.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

int EngineLayers::activeID(int slot) const {
    return activeID(slot, uses_.configSource.config());
}

int EngineLayers::activeID(int slot, const AppConfig& config) const {
    if (!AppConfig::isSlot(slot)) return slot;
    const bool held = isShifted() || deviceShifted_.contains(slot);
    const bool shifted = held != previews_.contains(slot);
    return shifted && config.hasShiftLayer(slot) ? slot + AppConfig::slotCount : slot;
}

bool EngineLayers::isActive(const EncoderMapping& mapping) const {
    return activeID(static_cast<int>(mapping.slot())) == mapping.id;
}

std::vector<EncoderMapping> EngineLayers::activeMappings() const {
    const auto& config = uses_.configSource.config();
    std::vector<EncoderMapping> mappings;
    mappings.reserve(AppConfig::slotCount);
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        mappings.push_back(config.mapping(activeID(slot, config)));
    }
    return mappings;
}

void EngineLayers::applyRingBrightness(const EncoderMapping& mapping) {
    RingBrightness brightness = RingBrightness::normal;
    if (mapping.hidesRing()) {
        brightness = RingBrightness::dark;
    } else if (!mapping.isLocked && uses_.layerFeedback.isDimmed(mapping.id)) {
        brightness = RingBrightness::dimmed;
    }
    uses_.driver.setRingBrightness(mapping, brightness);
}

void EngineLayers::emptyRing(const EncoderMapping& mapping, bool resettingBrightness) {
    const int id = static_cast<int>(mapping.id);
    uses_.layerFeedback.setValue(id, 0);
    uses_.uiRefresh.schedule();
    uses_.layerFeedback.setValueKnown(id, true);
    uses_.uiRefresh.schedule();
    const bool active = isActive(mapping);
    uses_.driver.ring(mapping, 0, active);
    if (resettingBrightness && active && !uses_.layerFeedback.isDimmed(id)) {
        uses_.driver.resetRingBrightness(mapping);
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
    if (uses_.driver.layout().kind(id) != ControlKind::knobWithRing) return false;
    uses_.layerFeedback.setValue(id, 64);
    uses_.uiRefresh.schedule();
    uses_.layerFeedback.setValueKnown(id, true);
    uses_.uiRefresh.schedule();
    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    uses_.driver.ring(mapping, 64, isActive(mapping));
    return true;
}

std::optional<std::string> EngineLayers::obsMeterSource(const EncoderMapping& m) {
    if (m.kind != TargetKind::obs || m.obsInput.empty()) return std::nullopt;
    const bool metered =
        m.obsTurn == OBSTurn::volume || (m.obsTurn == OBSTurn::none && m.obsPush == OBSPush::mute);
    if (!metered) return std::nullopt;
    return "obs:" + m.obsInput;
}

std::optional<std::string> EngineLayers::liveMeterSource(const EncoderMapping& m) {
    if (m.kind != TargetKind::live) return std::nullopt;
    const bool metered =
        usesTrack(m.liveTurn) || (m.liveTurn == LiveTurn::none && usesTrack(m.livePush));
    if (!metered) return std::nullopt;
    return "live:" + std::to_string(m.liveTrack);
}

std::map<int, std::string> EngineLayers::meterableChannels() const {
    std::map<int, std::string> channels;
    const bool appAudio = uses_.defaults.boolValue("meters.appAudio").value_or(false);
    const auto mappings = activeMappings();
    for (const auto& m : mappings) {
        if (!m.isAssigned()) continue;
        const int slot = static_cast<int>(m.slot());
        if (m.kind == TargetKind::uaConsole && !m.parameter.empty() && m.uaTurn != "meters") {
            channels[slot] = m.parameter;
        } else if (auto obs = obsMeterSource(m)) {
            channels[slot] = *obs;
        } else if (m.kind == TargetKind::daw) {
            channels[slot] = "daw:" + std::to_string(m.dawStrip);
        } else if (auto live = liveMeterSource(m)) {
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
