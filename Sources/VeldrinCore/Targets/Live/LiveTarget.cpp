#include "VeldrinCore/Targets/Live/LiveTarget.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {
namespace {

bool isSend(LiveTurn turn) {
    return send(turn).has_value();
}

// Turns that a scene recall sets again; parameters are not recalled.
bool isRecalled(LiveTurn turn) {
    return turn == LiveTurn::volume || turn == LiveTurn::pan || isSend(turn) ||
           turn == LiveTurn::master || turn == LiveTurn::cue;
}

}  // namespace

LiveTarget::LiveTarget(const EncoderMapping& mapping, AbletonLive& live, Scheduler& scheduler,
                       const Clock& clock)
    : turn_(mapping.liveTurn),
      parameter_(std::max<std::int64_t>(mapping.liveParameter, 1) - 1),
      track_(std::max<std::int64_t>(mapping.liveTrack, -8)),
      push_(mapping.livePush),
      live_(live),
      scheduler_(scheduler),
      clock_(clock) {}

LiveTarget::~LiveTarget() {
    stop();
}

std::optional<double> LiveTarget::hue(std::int64_t rgb) {
    const double r = static_cast<double>((rgb >> 16) & 0xFF) / 255.0;
    const double g = static_cast<double>((rgb >> 8) & 0xFF) / 255.0;
    const double b = static_cast<double>(rgb & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    if (max == 0 || (max - min) / max <= 0.2) return std::nullopt;
    const double d = max - min;
    double h = 0;
    if (max == r) {
        h = (g - b) / d;
    } else if (max == g) {
        h = (b - r) / d + 2;
    } else {
        h = (r - g) / d + 4;
    }
    h /= 6;
    return h < 0 ? h + 1 : h;
}

std::optional<AbletonLive::Parameter> LiveTarget::currentParameter() const {
    const auto index = static_cast<std::size_t>(parameter_);
    if (turn_ == LiveTurn::bankParameter) {
        const auto& page = *live_.pageParameters;
        if (index >= page.size()) return std::nullopt;
        return page[index];
    }
    const auto& all = *live_.parameters;
    if (index >= all.size()) return std::nullopt;
    return all[index];
}

// ---- Following Live ----

void LiveTarget::start() {
    if (started_) return;
    started_ = true;
    live_.retain();
    const auto changed = [this](const auto&) { scheduleUpdate(); };
    observers_.push_back(live_.isConnected.changed.connect(changed));
    observers_.push_back(live_.tracks.changed.connect(changed));
    observers_.push_back(live_.selectedTrack.changed.connect(changed));
    observers_.push_back(live_.deviceName.changed.connect(changed));
    observers_.push_back(live_.parameters.changed.connect(changed));
    observers_.push_back(live_.pageNames.changed.connect(changed));
    observers_.push_back(live_.page.changed.connect(changed));
    observers_.push_back(live_.pageParameters.changed.connect(changed));
    observers_.push_back(live_.isDeviceOn.changed.connect(changed));
    observers_.push_back(live_.isDeviceLocked.changed.connect(changed));
    observers_.push_back(live_.boxTracks.changed.connect(changed));
    observers_.push_back(live_.boxOffset.changed.connect(changed));
    observers_.push_back(live_.returnNames.changed.connect(changed));
    observers_.push_back(live_.master.changed.connect(changed));
    observers_.push_back(live_.isPlaying.changed.connect(changed));
    observers_.push_back(live_.isRecording.changed.connect(changed));
    observers_.push_back(live_.isMetronomeOn.changed.connect(changed));
    update();
}

void LiveTarget::stop() {
    if (!started_) return;
    started_ = false;
    observers_.clear();
    pendingUpdate_.cancel();
    live_.release();
}

// One report of a message's many changes (tracks, returns, selection) runs after them all.
void LiveTarget::scheduleUpdate() {
    if (pendingUpdate_.isActive()) return;
    pendingUpdate_ = scheduler_.after(0, [this] { update(); });
}

void LiveTarget::update() {
    const auto current = status();
    if (!shownStatus_ || *shownStatus_ != current) {
        shownStatus_ = current;
        if (onStatusChange) onStatusChange(current);
    }
    reportLevelAndText();
    reportColor();
    reportIndicator();
    reportAlert();
}

std::optional<TargetStatus> LiveTarget::status() const {
    if (!*live_.isConnected) return TargetStatus::info(kWaiting);
    if ((turn_ == LiveTurn::parameter || turn_ == LiveTurn::bankParameter) && !currentParameter()) {
        if (live_.deviceName->empty()) return TargetStatus::info("No device selected in Live");
        std::string text =
            *live_.deviceName + " has no parameter " + std::to_string(parameter_ + 1);
        if (turn_ == LiveTurn::bankParameter) text += " on this page";
        return TargetStatus::info(std::move(text));
    }
    if (const auto index = send(turn_);
        index && static_cast<std::size_t>(*index) >= live_.returnNames->size()) {
        return TargetStatus::info("Live has no return track for this send");
    }
    return std::nullopt;
}

void LiveTarget::reportLevelAndText() {
    std::optional<double> level;
    std::optional<std::string> text;
    const bool connected = *live_.isConnected;
    switch (turn_) {
        case LiveTurn::none:
            break;
        case LiveTurn::parameter:
        case LiveTurn::bankParameter:
            if (const auto found = currentParameter()) {
                level = found->value;
                text = found->text;
            }
            break;
        case LiveTurn::volume:
            if (const auto found = live_.track(track_)) {
                level = found->volume;
                text = found->volumeText;
            }
            break;
        case LiveTurn::pan:
            if (const auto found = live_.track(track_)) {
                level = found->pan;
                text = found->panText;
            }
            break;
        case LiveTurn::master:
            if (connected) {
                level = live_.master->volume;
                text = live_.master->volumeText;
            }
            break;
        case LiveTurn::cue:
            if (connected) {
                level = live_.master->cue;
                text = live_.master->cueText;
            }
            break;
        default: {  // the sends
            const auto found = live_.track(track_);
            const auto index = static_cast<std::size_t>(send(turn_).value_or(0));
            if (found && index < found->sends.size()) {
                level = found->sends[index].value;
                text = found->sends[index].text;
            }
            break;
        }
    }
    // Within the echo window after a turn the level is neither reported nor remembered.
    const bool echoes = lastLocalTurn_ && clock_.now() - *lastLocalTurn_ <= kEchoWindow;
    if (level && level != shownLevel_ && !echoes) {
        shownLevel_ = level;
        if (onExternalChange) onExternalChange(*level);
    }
    if (text != shownText_) {
        shownText_ = text;
        if (onValueText) onValueText(text);
    }
}

// The colour of the control's own track when it drives one, else of the track selected in
// Live.
void LiveTarget::reportColor() {
    const bool ownTrack = usesTrack(push_) || usesTrack(turn_);
    const auto found = live_.track(ownTrack ? track_ : 0);
    std::optional<double> color;
    if (found && found->color) color = hue(*found->color);
    if (shownColor_ && *shownColor_ == color) return;
    shownColor_ = color;
    if (onColorChange) onColorChange(color);
}

std::optional<bool> LiveTarget::indicator() const {
    const bool connected = *live_.isConnected;
    switch (push_) {
        case LivePush::none:
        case LivePush::stop:
        case LivePush::previousTrack:
        case LivePush::nextTrack:
        case LivePush::previousDevice:
        case LivePush::nextDevice:
        case LivePush::boxRight:
        case LivePush::nextBoxPage:
            if (!connected) return std::nullopt;
            return true;
        case LivePush::boxLeft:
        case LivePush::previousBoxPage:
            if (!connected) return std::nullopt;
            return *live_.boxOffset > 0;
        case LivePush::select: {
            if (track_ == 0) return true;
            const auto& selected = *live_.selectedTrack;
            if (!selected) return std::nullopt;
            return live_.trackIndex(track_) == *selected;
        }
        case LivePush::toggleParameter: {
            const auto found = currentParameter();
            if (!found) return std::nullopt;
            return found->value > 0.5;
        }
        case LivePush::mute: {
            const auto found = live_.track(track_);
            if (!found) return std::nullopt;
            return found->isMuted;
        }
        case LivePush::solo:
            // The solo state itself blinks (the alert); the LED is on while the track exists.
            if (!live_.track(track_)) return std::nullopt;
            return true;
        case LivePush::arm: {
            const auto found = live_.track(track_);
            if (!found || !found->isArmed) return std::nullopt;
            return *found->isArmed;
        }
        case LivePush::play:
            return *live_.isPlaying;
        case LivePush::record:
            return *live_.isRecording;
        case LivePush::metronome:
            return *live_.isMetronomeOn;
        case LivePush::previousPage:
            if (!connected) return std::nullopt;
            return *live_.page > 0;
        case LivePush::nextPage:
            if (!connected) return std::nullopt;
            return *live_.page < static_cast<std::int64_t>(live_.pageNames->size()) - 1;
        case LivePush::deviceOn:
            return *live_.isDeviceOn;
        case LivePush::lockDevice:
            if (!connected) return std::nullopt;
            return *live_.isDeviceLocked;
    }
    return std::nullopt;
}

void LiveTarget::reportIndicator() {
    const auto isOn = indicator();
    if (!isOn || shownIsOn_ == isOn) return;
    shownIsOn_ = isOn;
    if (onIndicatorChange) onIndicatorChange(*isOn);
}

void LiveTarget::reportAlert() {
    bool alert = false;
    if (push_ == LivePush::solo) {
        const auto found = live_.track(track_);
        alert = found && found->isSoloed;
    }
    if (alert == shownAlert_) return;
    shownAlert_ = alert;
    if (onAlertChange) onAlertChange(alert);
}

// ---- Driving Live ----

void LiveTarget::encoderChanged(double level) {
    lastLocalTurn_ = clock_.now();
    apply(level);
}

void LiveTarget::apply(double level) {
    switch (turn_) {
        case LiveTurn::none:
            break;
        case LiveTurn::parameter:
            live_.setParameter(parameter_, level);
            break;
        case LiveTurn::bankParameter:
            live_.setPageParameter(parameter_, level);
            break;
        case LiveTurn::volume:
            live_.setVolume(track_, level);
            break;
        case LiveTurn::pan:
            live_.setPan(track_, level);
            break;
        case LiveTurn::master:
            live_.setMasterVolume(level);
            break;
        case LiveTurn::cue:
            live_.setCueVolume(level);
            break;
        default:
            live_.setSend(send(turn_).value_or(0), track_, level);
            break;
    }
}

void LiveTarget::pushChanged(bool isPressed) {
    if (!isPressed) return;
    using Move = AbletonLive::Move;
    using Transport = AbletonLive::Transport;
    switch (push_) {
        case LivePush::none:
            break;
        case LivePush::mute:
            return live_.toggle(AbletonLive::Toggle::mute, track_);
        case LivePush::solo:
            return live_.toggle(AbletonLive::Toggle::solo, track_);
        case LivePush::arm:
            return live_.toggle(AbletonLive::Toggle::arm, track_);
        case LivePush::select:
            return live_.select(track_);
        case LivePush::toggleParameter:
            if (const auto found = currentParameter()) {
                const double flipped = found->value > 0.5 ? 0.0 : 1.0;
                if (turn_ == LiveTurn::bankParameter) {
                    live_.setPageParameter(parameter_, flipped);
                } else {
                    live_.setParameter(parameter_, flipped);
                }
            }
            break;
        case LivePush::play:
            return live_.transport(Transport::play);
        case LivePush::stop:
            return live_.transport(Transport::stop);
        case LivePush::record:
            return live_.transport(Transport::record);
        case LivePush::metronome:
            return live_.transport(Transport::metronome);
        case LivePush::previousTrack:
            return live_.move(Move::track, -1);
        case LivePush::nextTrack:
            return live_.move(Move::track, 1);
        case LivePush::previousDevice:
            return live_.move(Move::device, -1);
        case LivePush::nextDevice:
            return live_.move(Move::device, 1);
        case LivePush::previousPage:
            return live_.movePage(-1);
        case LivePush::nextPage:
            return live_.movePage(1);
        case LivePush::deviceOn:
            return live_.toggleDeviceOn();
        case LivePush::lockDevice:
            return live_.toggleDeviceLock();
        case LivePush::boxLeft:
            return live_.moveBox(-1);
        case LivePush::boxRight:
            return live_.moveBox(1);
        case LivePush::previousBoxPage:
            return live_.moveBox(-8);
        case LivePush::nextBoxPage:
            return live_.moveBox(8);
    }
}

// The recalled level is applied as a turn; the on state and parameter levels are not
// recalled.
void LiveTarget::recall(std::optional<double> value, std::optional<bool>) {
    if (value && isRecalled(turn_)) encoderChanged(*value);
}

}  // namespace veldrin
