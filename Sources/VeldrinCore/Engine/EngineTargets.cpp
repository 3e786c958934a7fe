#include "VeldrinCore/Engine/EngineTargets.h"

#include "VeldrinCore/Engine/AlertReportingTarget.h"
#include "VeldrinCore/Engine/ColorReportingTarget.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/ModeReportingTarget.h"
#include "VeldrinCore/Engine/TargetFactory.h"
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
    const auto& config = engine_.config();
    if (mainLayerIsLocked(config, mapping.slot())) return nullptr;
    return engine_.services().targetFactory.makeTarget(mapping, config);
}

void EngineTargets::scheduleTargetRebuild() {
    rebuildTask_ =
        engine_.services().scheduler.after(kRebuildDelaySeconds, [this] { rebuildTargets(); });
}

void EngineTargets::rebuildTargets() {
    const bool hueUnchanged = sameHueSettings(engine_.config().network, builtNetwork_);
    builtNetwork_ = engine_.config().network;
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        const EncoderMapping mapping = engine_.config().mapping(id);
        const auto& old = builtFrom_[id];
        const bool keep = old && mapping.hasSameTargetSettings(*old) &&
                          (mapping.kind != TargetKind::hueLight || hueUnchanged);
        if (keep) {
            keepLayer(id, mapping, *old);
        } else {
            replaceLayer(id, mapping);
        }
    }
    engine_.feedback().showAppControls();
}

// A kept target stays connected; only the hardware feedback an edit affects is sent again.
void EngineTargets::keepLayer(int id, const EncoderMapping& mapping, const EncoderMapping& old) {
    auto& driver = engine_.driver();
    const EncoderMapping builtOld = old;
    builtFrom_[id] = mapping;
    if (mainLayerIsLocked(engine_.config(), mapping.slot())) return;
    const bool active = engine_.layers().isActive(mapping);
    if (mapping.kind != TargetKind::none && mapping.encoderCC != builtOld.encoderCC) {
        driver.ring(mapping, engine_.layerFeedback().value(id), active);
    }
    if (mapping.indicator == builtOld.indicator && mapping.pushCC == builtOld.pushCC &&
        mapping.offColor == builtOld.offColor && mapping.onColor == builtOld.onColor) {
        return;
    }
    driver.restoreSwitchBrightness(id);
    if (builtOld.offColor && !mapping.offColor &&
        (mapping.kind == TargetKind::none || !engine_.layerFeedback().indicator(id)) && active) {
        driver.switchLED(mapping, 0);
    }
    engine_.feedback().sendIndicator(mapping);
}

void EngineTargets::replaceLayer(int id, const EncoderMapping& mapping) {
    auto& driver = engine_.driver();
    auto& layers = engine_.layers();
    auto& feedback = engine_.layerFeedback();
    const std::optional<EncoderMapping> old = builtFrom_[id];
    const bool active = layers.isActive(mapping);

    // The published per-layer state announces a change once, and only when it changed.
    bool announce = false;
    if (auto previous = std::exchange(targets_[id], nullptr)) previous->stop();
    announce |= engine_.layerFeedback().setStatus(id, std::nullopt);
    engine_.layerFeedback().setValueText(id, std::nullopt);
    engine_.scheduleUIRefresh();
    if (feedback.setAlerting(id, false)) {
        announce = true;
        engine_.feedback().updateBlinkTimer();
    }
    if (feedback.setSilenced(id, false)) {
        announce = true;
        if (active) layers.applyRingBrightness(mapping);
    }
    if (feedback.setInactiveReason(id, std::nullopt)) {
        announce = true;
        if (active) layers.applyRingBrightness(mapping);
    }

    const auto previousIndicator = engine_.layerFeedback().indicator(id);
    if ((old && old->kind != mapping.kind) || mapping.isLocked || (old && old->isLocked)) {
        engine_.layerFeedback().setIndicator(id, std::nullopt);
        announce |= engine_.layerFeedback().setLEDColor(id, std::nullopt);
    }
    builtFrom_[id] = mapping;

    const bool kindChanged =
        old && old->kind != TargetKind::none && old->kind != mapping.kind && !mapping.isLocked;
    if (kindChanged) {
        engine_.layerFeedback().setValue(id, 0);
        engine_.scheduleUIRefresh();
        engine_.layerFeedback().setValueKnown(id, true);
        engine_.scheduleUIRefresh();
        driver.ring(mapping, 0, active);
        if ((previousIndicator || old->offColor) && old->indicator != IndicatorMode::twister &&
            active) {
            driver.switchLED(mapping, 0);
        }
    }
    if (mapping.isLocked) driver.restoreSwitchBrightness(id);
    if (id < AppConfig::slotCount && mapping.kind == TargetKind::shift) {
        engine_.layerFeedback().setIndicator(id, engine_.banks().isShifted());
    } else if (mapping.kind == TargetKind::app) {
        engine_.layerFeedback().setIndicator(id, std::nullopt);
    }
    if (announce || engine_.layerFeedback().indicator(id) != previousIndicator)
        engine_.changed.notify();

    auto target = makeTarget(mapping);
    if (!target) {
        if (!engine_.isLEDTestEnabled()) engine_.feedback().sendIndicator(mapping);
        return;
    }
    installCallbacks(id, target);
    targets_[id] = target;
    target->start();
    if (!engine_.layerFeedback().indicator(id) && !engine_.isLEDTestEnabled())
        engine_.feedback().sendIndicator(mapping);
}

// Every callback reaches the engine and the target weakly, and acts only while the target is
// still the one built for its layer.
void EngineTargets::installCallbacks(int id, const std::shared_ptr<ControlTarget>& target) {
    const std::weak_ptr<ControlEngine*> lifetime = engine_.lifetime();
    const std::weak_ptr<ControlTarget> weakTarget = target;
    // Runs `body` with the engine when the report is still current.
    auto current = [lifetime, weakTarget, id](auto body) {
        return [lifetime, weakTarget, id, body](auto... value) {
            const auto alive = lifetime.lock();
            const auto reporting = weakTarget.lock();
            if (!alive || !reporting) return;
            ControlEngine& engine = **alive;
            if (engine.targets().target(id) != reporting) return;
            body(engine, value...);
        };
    };

    target->onExternalChange = current([id](ControlEngine& engine, double level) {
        engine.feedback().targetDidChange(id, level);
    });
    target->onIndicatorChange = current([id](ControlEngine& engine, bool isOn) {
        engine.feedback().targetIndicatorDidChange(id, isOn);
    });
    target->onStatusChange =
        current([id](ControlEngine& engine, std::optional<TargetStatus> status) {
            auto& feedback = engine.layerFeedback();
            if (sameStatus(feedback.status(id), status)) return;
            feedback.setStatus(id, std::move(status));
            engine.changed.notify();
        });
    if (auto colored = std::dynamic_pointer_cast<ColorReportingTarget>(target)) {
        colored->onColorChange = current([id](ControlEngine& engine, std::optional<double> hue) {
            engine.feedback().targetColorDidChange(id, hue);
        });
    }
    if (auto alerting = std::dynamic_pointer_cast<AlertReportingTarget>(target)) {
        alerting->onAlertChange = current([id](ControlEngine& engine, bool alert) {
            engine.feedback().targetAlertDidChange(id, alert);
        });
        alerting->onSilencedChange = current([id](ControlEngine& engine, bool silenced) {
            engine.feedback().targetSilencedDidChange(id, silenced);
        });
    }
    if (auto moded = std::dynamic_pointer_cast<ModeReportingTarget>(target)) {
        moded->onInactiveChange =
            current([id](ControlEngine& engine, std::optional<std::string> reason) {
                engine.feedback().targetInactiveDidChange(id, std::move(reason));
            });
    }
    if (auto texting = std::dynamic_pointer_cast<ValueTextReportingTarget>(target)) {
        texting->onValueText =
            current([id](ControlEngine& engine, std::optional<std::string> text) {
                engine.targets().valueTextDidChange(id, std::move(text));
            });
    }
}

void EngineTargets::valueTextDidChange(int id, std::optional<std::string> text) {
    if (sameText(engine_.layerFeedback().valueText(id), text)) return;
    engine_.layerFeedback().setValueText(id, text);
    engine_.scheduleUIRefresh();
    const EncoderMapping mapping = engine_.config().mapping(id);
    const int slot = id % AppConfig::slotCount;
    const bool active = engine_.activeID(slot) == id;
    engine_.driver().valueText(mapping, text, active);
    if (!active && engine_.driver().showsMeters()) {
        engine_.driver().secondValue(slot, engine_.feedback().secondValue(slot));
    }
}

}  // namespace veldrin
