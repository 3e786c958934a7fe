#include "VeldrinCore/Engine/EngineTargets.h"

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/AlertReportingTarget.h"
#include "VeldrinCore/Engine/ColorReportingTarget.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/ModeReportingTarget.h"
#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Platform/Scheduler.h"

#include <utility>

namespace veldrin {

namespace {

constexpr double kRebuildDelaySeconds = 0.4;

bool sameHueSettings(const NetworkSettings& a, const NetworkSettings& b) {
    return a.hueBridgeHost == b.hueBridgeHost && a.hueAppKey == b.hueAppKey &&
           a.hueBridgeID == b.hueBridgeID && a.hueCertFingerprint == b.hueCertFingerprint;
}

// Texts from targets compare as Unicode text: canonically equivalent texts are equal.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && !b;
    return text::canonicallyEqual(*a, *b);
}

bool sameStatus(const std::optional<TargetStatus>& a, const std::optional<TargetStatus>& b) {
    if (!a || !b) return !a && !b;
    return a->isError == b->isError && text::canonicallyEqual(a->text, b->text);
}

bool mainLayerIsLocked(const AppConfig& config, std::int64_t slot) {
    const auto index = static_cast<std::size_t>(slot);
    return slot >= 0 && index < config.mappings.size() && config.mappings[index].isLocked;
}

bool hasTarget(TargetKind kind) {
    return kind != TargetKind::none && kind != TargetKind::app && kind != TargetKind::shift;
}

}  // namespace

std::shared_ptr<ControlTarget> EngineTargets::makeTarget(const EncoderMapping& mapping) {
    if (mapping.isLocked || !hasTarget(mapping.kind)) return nullptr;
    const auto& config = uses_.configSource.config();
    if (mainLayerIsLocked(config, mapping.slot())) return nullptr;
    return uses_.targetFactory.makeTarget(mapping, config);
}

void EngineTargets::scheduleTargetRebuild() {
    rebuildTask_ = uses_.scheduler.after(kRebuildDelaySeconds, [this] { rebuildTargets(); });
}

void EngineTargets::rebuildTargets() {
    const bool hueUnchanged = sameHueSettings(uses_.configSource.config().network, builtNetwork_);
    builtNetwork_ = uses_.configSource.config().network;
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        const EncoderMapping mapping = uses_.configSource.config().mapping(id);
        const auto& old = builtFrom_[id];
        const bool keep = old && mapping.hasSameTargetSettings(*old) &&
                          (mapping.kind != TargetKind::hueLight || hueUnchanged);
        if (keep) {
            keepLayer(id, mapping, *old);
        } else {
            replaceLayer(id, mapping);
        }
    }
    uses_.showAppControls();
}

// A kept target stays connected; only the hardware feedback an edit affects is sent again.
void EngineTargets::keepLayer(int id, const EncoderMapping& mapping, const EncoderMapping& old) {
    auto& driver = uses_.driver;
    const EncoderMapping builtOld = old;
    builtFrom_[id] = mapping;
    if (mainLayerIsLocked(uses_.configSource.config(), mapping.slot())) return;
    const bool active = uses_.layers.isActive(mapping);
    if (mapping.kind != TargetKind::none && mapping.encoderCC != builtOld.encoderCC) {
        driver.ring(mapping, uses_.layerFeedback.value(id), active);
    }
    if (mapping.indicator == builtOld.indicator && mapping.pushCC == builtOld.pushCC &&
        mapping.offColor == builtOld.offColor && mapping.onColor == builtOld.onColor) {
        return;
    }
    driver.restoreSwitchBrightness(id);
    if (builtOld.offColor && !mapping.offColor &&
        (mapping.kind == TargetKind::none || !uses_.layerFeedback.indicator(id)) && active) {
        driver.switchLED(mapping, 0);
    }
    uses_.sendIndicator(mapping);
}

void EngineTargets::replaceLayer(int id, const EncoderMapping& mapping) {
    auto& driver = uses_.driver;
    auto& layers = uses_.layers;
    auto& feedback = uses_.layerFeedback;
    const std::optional<EncoderMapping> old = builtFrom_[id];
    const bool active = layers.isActive(mapping);

    // The published per-layer state announces a change once, and only when it changed.
    bool announce = false;
    if (auto previous = std::exchange(targets_[id], nullptr)) previous->stop();
    announce |= uses_.layerFeedback.setStatus(id, std::nullopt);
    uses_.layerFeedback.setValueText(id, std::nullopt);
    uses_.uiRefresh.schedule();
    if (feedback.setAlerting(id, false)) {
        announce = true;
        uses_.updateBlinkTimer();
    }
    if (feedback.setSilenced(id, false)) {
        announce = true;
        if (active) layers.applyRingBrightness(mapping);
    }
    if (feedback.setInactiveReason(id, std::nullopt)) {
        announce = true;
        if (active) layers.applyRingBrightness(mapping);
    }

    const auto previousIndicator = uses_.layerFeedback.indicator(id);
    if ((old && old->kind != mapping.kind) || mapping.isLocked || (old && old->isLocked)) {
        uses_.layerFeedback.setIndicator(id, std::nullopt);
        announce |= uses_.layerFeedback.setLEDColor(id, std::nullopt);
    }
    builtFrom_[id] = mapping;

    const bool kindChanged =
        old && old->kind != TargetKind::none && old->kind != mapping.kind && !mapping.isLocked;
    if (kindChanged) {
        uses_.layerFeedback.setValue(id, 0);
        uses_.uiRefresh.schedule();
        uses_.layerFeedback.setValueKnown(id, true);
        uses_.uiRefresh.schedule();
        driver.ring(mapping, 0, active);
        if ((previousIndicator || old->offColor) && old->indicator != IndicatorMode::twister &&
            active) {
            driver.switchLED(mapping, 0);
        }
    }
    if (mapping.isLocked) driver.restoreSwitchBrightness(id);
    if (id < AppConfig::slotCount && mapping.kind == TargetKind::shift) {
        uses_.layerFeedback.setIndicator(id, uses_.layers.isShifted());
    } else if (mapping.kind == TargetKind::app) {
        uses_.layerFeedback.setIndicator(id, std::nullopt);
    }
    if (announce || uses_.layerFeedback.indicator(id) != previousIndicator) uses_.changed.notify();

    auto target = makeTarget(mapping);
    if (!target) {
        if (!*uses_.ledTestEnabled) uses_.sendIndicator(mapping);
        return;
    }
    installCallbacks(id, target);
    targets_[id] = target;
    target->start();
    if (!uses_.layerFeedback.indicator(id) && !*uses_.ledTestEnabled) uses_.sendIndicator(mapping);
}

// Every callback reaches the engine and the target weakly, and acts only while the target is
// still the one built for its layer.
void EngineTargets::installCallbacks(int id, const std::shared_ptr<ControlTarget>& target) {
    const EngineLifetime lifetime = uses_.lifetime;
    const std::weak_ptr<ControlTarget> weakTarget = target;
    // Runs `body` when the engine still exists and the report is still current.
    auto current = [this, lifetime, weakTarget, id](auto body) {
        return [this, lifetime, weakTarget, id, body](auto... value) {
            const auto alive = lifetime.lock();
            const auto reporting = weakTarget.lock();
            if (!alive || !reporting) return;
            if (targets_[id] != reporting) return;
            body(value...);
        };
    };

    target->onExternalChange = current([this, id](double level) { uses_.valueChanged(id, level); });
    target->onIndicatorChange =
        current([this, id](bool isOn) { uses_.indicatorChanged(id, isOn); });
    target->onStatusChange = current([this, id](std::optional<TargetStatus> status) {
        auto& feedback = uses_.layerFeedback;
        if (sameStatus(feedback.status(id), status)) return;
        feedback.setStatus(id, std::move(status));
        uses_.changed.notify();
    });
    if (auto colored = std::dynamic_pointer_cast<ColorReportingTarget>(target)) {
        colored->onColorChange =
            current([this, id](std::optional<double> hue) { uses_.colorChanged(id, hue); });
    }
    if (auto alerting = std::dynamic_pointer_cast<AlertReportingTarget>(target)) {
        alerting->onAlertChange =
            current([this, id](bool alert) { uses_.alertChanged(id, alert); });
        alerting->onSilencedChange =
            current([this, id](bool silenced) { uses_.silencedChanged(id, silenced); });
    }
    if (auto moded = std::dynamic_pointer_cast<ModeReportingTarget>(target)) {
        moded->onInactiveChange = current([this, id](std::optional<std::string> reason) {
            uses_.inactiveChanged(id, std::move(reason));
        });
    }
    if (auto texting = std::dynamic_pointer_cast<ValueTextReportingTarget>(target)) {
        texting->onValueText = current([this, id](std::optional<std::string> text) {
            valueTextDidChange(id, std::move(text));
        });
    }
}

void EngineTargets::valueTextDidChange(int id, std::optional<std::string> text) {
    if (sameText(uses_.layerFeedback.valueText(id), text)) return;
    uses_.layerFeedback.setValueText(id, text);
    uses_.uiRefresh.schedule();
    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    const int slot = id % AppConfig::slotCount;
    const bool active = uses_.layers.activeID(slot) == id;
    uses_.driver.valueText(mapping, text, active);
    if (!active && uses_.driver.showsMeters()) {
        uses_.driver.secondValue(slot, uses_.secondValue(slot));
    }
}

}  // namespace veldrin
