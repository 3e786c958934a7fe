#include "VeldrinCore/Engine/EnginePans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineServices.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/MappingRef.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Targets/UA/UAMixerValues.h"

namespace veldrin {

namespace {

// Mixer reports this soon after a step are the mixer's echo of that step.
constexpr double kEchoSeconds = 0.6;
// A reported pan this far from the one sent means someone else moved it.
constexpr double kEchoTolerance = 0.005;
// Step units that cross half the pan range.
constexpr double kStepsPerHalfRange = 63.5;

constexpr const char* kPanProperties[] = {"Pan", "Pan2", "Stereo"};

double limited(double pan) {
    return std::clamp(pan, -1.0, 1.0);
}

std::uint8_t position(double fraction) {
    return static_cast<std::uint8_t>(std::clamp(std::round(fraction * 127.0), 0.0, 127.0));
}

// The pan as a screen shows it: "C", "L 25", "R 100".
SecondValue panDisplay(double pan) {
    const auto n = static_cast<long>(std::round(std::abs(pan) * 100.0));
    std::string text = n == 0 ? "C" : std::string(pan < 0 ? "L " : "R ") + std::to_string(n);
    return {position((pan + 1.0) / 2.0), std::move(text)};
}

}  // namespace

std::optional<EnginePans::SecondSource> EnginePans::secondSource(int slot) const {
    if (!AppConfig::isSlot(slot)) return std::nullopt;
    const auto& config = uses_.configSource.config();
    const bool hasShift = config.hasShiftLayer(slot);
    std::optional<SecondSource> channel;
    {
        const MappingRef active(config, uses_.layers.activeID(slot));
        if (active->kind == TargetKind::uaConsole && !active->isLocked &&
            !active->parameter.empty() && active->uaTurn != "Pan" && active->uaTurn != "Pan2") {
            channel = SecondSource::channelPan;
        }
    }
    const auto index = static_cast<std::size_t>(slot);
    const PanDisplay display =
        index < config.mappings.size() ? config.mappings[index].panDisplay : PanDisplay::automatic;
    switch (display) {
        case PanDisplay::automatic:
            return hasShift ? std::optional(SecondSource::shiftLayer) : channel;
        case PanDisplay::shiftLayer:
            return hasShift ? std::optional(SecondSource::shiftLayer) : std::nullopt;
        case PanDisplay::channelPan:
            return channel;
        case PanDisplay::nothing:
            return std::nullopt;
    }
    return std::nullopt;
}

int EnginePans::otherLayer(int slot) const {
    return uses_.layers.activeID(slot) == slot ? slot + AppConfig::slotCount : slot;
}

const PanState* EnginePans::pan(int slot) const {
    const auto found = pans_.find(slot);
    return found == pans_.end() ? nullptr : &found->second;
}

std::optional<SecondValue> EnginePans::secondValue(int slot) const {
    const auto source = secondSource(slot);
    if (!source) return std::nullopt;
    if (*source == SecondSource::shiftLayer) {
        const int layer = otherLayer(slot);
        if (!uses_.layerFeedback.isValueKnown(layer)) return std::nullopt;
        const std::uint8_t value = uses_.layerFeedback.value(layer);
        if (const auto& text = uses_.layerFeedback.valueText(layer))
            return SecondValue{value, *text};
        const auto percent = static_cast<long>(std::round(value / 127.0 * 100.0));
        return SecondValue{value, std::to_string(percent) + "%"};
    }
    if (!channels_.contains(slot)) return std::nullopt;
    const auto found = pans_.find(slot);
    if (found == pans_.end() || !found->second.left) return std::nullopt;
    const PanState& pan = found->second;
    double p = *pan.left;
    if (pan.isStereo && pan.right) p = pan.position.value_or((*pan.left + *pan.right) / 2.0);
    return panDisplay(p);
}

void EnginePans::updatePanChannels() {
    std::map<int, std::string> channels;
    if (uses_.connectsToHardware && uses_.driver.showsMeters() && uses_.connection->isConnected()) {
        const int bank = uses_.shownBank();
        for (int control = 0; control < uses_.driver.layout().controlsPerBank; ++control) {
            const auto slot = static_cast<int>(AppConfig::slot(bank, control));
            if (secondSource(slot) != SecondSource::channelPan) continue;
            channels[slot] =
                MappingRef(uses_.configSource.config(), uses_.layers.activeID(slot))->parameter;
        }
    }
    if (channels == channels_) return;

    auto* mixer = uses_.services.uaMixer;
    disconnectAll(subscriptions_);
    pans_.clear();
    channels_ = std::move(channels);
    if (!mixer) {
        for (const auto& [slot, channel] : channels_) pans_[slot] = PanState{};
        return;
    }
    auto life = uses_.lifetime;
    // The mixer may answer from inside `subscribe`; walk a copy of the channels.
    const auto current = channels_;
    for (const auto& [slot, channel] : current) {
        pans_[slot] = PanState{};
        for (const char* property : kPanProperties) {
            const std::string path = channel + "/" + property;
            subscriptions_.push_back(mixer->subscribe(
                path,
                [this, life, panSlot = slot, panChannel = channel, property](const Json& value) {
                    if (const auto alive = life.lock()) {
                        panChanged(panSlot, panChannel, property, value);
                    }
                }));
        }
    }
}

void EnginePans::panChanged(int slot, const std::string& channel, const std::string& property,
                            const Json& value) {
    const auto followed = channels_.find(slot);
    const auto found = pans_.find(slot);
    if (followed == channels_.end() || followed->second != channel || found == pans_.end()) {
        return;
    }
    PanState& pan = found->second;
    if (property == "Stereo") {
        // The mixer may send the flag as a Boolean or as a number.
        if (value.is_boolean()) {
            pan.isStereo = value.get<bool>();
        } else {
            pan.isStereo = value.is_number() && value.get<double>() != 0.0;
        }
    } else {
        if (!value.is_number()) return;
        const double reported = value.get<double>();
        if (std::isnan(reported)) return;
        const double v = limited(reported);
        if (pan.sentAt && uses_.clock.now() - *pan.sentAt < kEchoSeconds) return;
        const bool isLeft = property == "Pan";
        (isLeft ? pan.left : pan.right) = v;
        if (pan.sent) {
            const double sent = isLeft ? pan.sent->left : pan.sent->right;
            if (std::abs(sent - v) > kEchoTolerance) {
                pan.position.reset();
                pan.width.reset();
                pan.sent.reset();
            }
        }
    }
    sendSecondValue(slot);
}

void EnginePans::steppedSecond(int slot, double delta) {
    if (!AppConfig::isSlot(slot)) return;
    uses_.markTouched(slot);
    const auto source = secondSource(slot);
    if (source == SecondSource::shiftLayer) {
        uses_.step(otherLayer(slot), delta);
        sendSecondValue(slot);
    } else if (source == SecondSource::channelPan) {
        stepPan(slot, delta);
    }
}

void EnginePans::stepPan(int slot, double delta) {
    if (!std::isfinite(delta)) return;
    const auto followed = channels_.find(slot);
    const auto found = pans_.find(slot);
    if (followed == channels_.end() || found == pans_.end() || !found->second.left) {
        return;
    }
    PanState& pan = found->second;
    const std::string& channel = followed->second;
    const double step = delta / kStepsPerHalfRange;
    auto* mixer = uses_.services.uaMixer;
    if (pan.isStereo && pan.right) {
        const double p = limited(pan.position.value_or((*pan.left + *pan.right) / 2.0) + step);
        const double w = pan.width.value_or((*pan.right - *pan.left) / 2.0);
        const double left = limited(p - w);
        const double right = limited(p + w);
        pan.position = p;
        pan.width = w;
        pan.left = left;
        pan.right = right;
        pan.sent = PanState::Pair{left, right};
        pan.sentAt = uses_.clock.now();
        if (mixer) {
            mixer->set(panPath(channel, "Pan"), left);
            mixer->set(panPath(channel, "Pan2"), right);
        }
    } else {
        const double left = limited(*pan.left + step);
        pan.left = left;
        pan.sent = PanState::Pair{left, pan.right.value_or(0.0)};
        pan.sentAt = uses_.clock.now();
        if (mixer) mixer->set(panPath(channel, "Pan"), left);
    }
    sendSecondValue(slot);
}

const std::string& EnginePans::panPath(const std::string& channel, const char* property) {
    pathBuffer_.assign(channel);
    pathBuffer_ += '/';
    pathBuffer_ += property;
    return pathBuffer_;
}

void EnginePans::sendSecondValue(int slot) {
    auto& driver = uses_.driver;
    if (driver.showsMeters()) driver.secondValue(slot, secondValue(slot));
}

}  // namespace veldrin
