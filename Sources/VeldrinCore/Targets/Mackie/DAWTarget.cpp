#include "VeldrinCore/Targets/Mackie/DAWTarget.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

namespace veldrin {
namespace {

using Assignment = MackieSurface::Assignment;

double clampedFader(double value) {
    if (!(value > 0)) return 0;  // NaN too
    return value > 1 ? 1 : value;
}

// The assignment whose LED a mode press shows.
std::optional<Assignment> modeAssignment(DAWPush push) {
    switch (push) {
        case DAWPush::panMode:
            return Assignment::pan;
        case DAWPush::pluginMode:
            return Assignment::plugin;
        case DAWPush::eqMode:
            return Assignment::eq;
        case DAWPush::sendsMode:
            return Assignment::sends;
        case DAWPush::instrumentMode:
            return Assignment::instrument;
        case DAWPush::trackMode:
            return Assignment::track;
        default:
            return std::nullopt;
    }
}

}  // namespace

DAWTarget::DAWTarget(const EncoderMapping& mapping, MackieControl& mackie, Scheduler& scheduler,
                     const Clock& clock)
    : mackie_(mackie),
      surface_(mackie.strip(mapping.dawStrip).surface),
      strip_(mackie.strip(mapping.dawStrip).strip),
      turn_(mapping.dawTurn),
      push_(mapping.dawPush),
      scheduler_(scheduler),
      clock_(clock) {}

DAWTarget::~DAWTarget() {
    stop();
}

std::optional<int> DAWTarget::pan(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text == "C" || text == "<C>") return 0;
    std::string digits;
    for (const char c : text) {
        if (c != '+') digits += c;
    }
    if (digits.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value < -64 || value > 64) return std::nullopt;
    return value;
}

// ---- Following the DAW ----

// The emulation starts with the first target and is never stopped by one.
void DAWTarget::start() {
    mackie_.start();
    observers_.clear();
    const auto changed = [this](const auto&) { scheduleUpdate(); };
    MackieSurface& main = mackie_.mainSurface();
    observers_.push_back(surface_.strips.changed.connect(changed));
    observers_.push_back(surface_.isOnline.changed.connect(changed));
    observers_.push_back(main.assignment.changed.connect(changed));
    observers_.push_back(main.isFlipped.changed.connect(changed));
    scheduleUpdate();
}

void DAWTarget::stop() {
    observers_.clear();
    pendingUpdate_.cancel();
}

// Changes come in bursts (meters of all strips, a display write); one update after the
// burst sees them all.
void DAWTarget::scheduleUpdate() {
    if (pendingUpdate_.isActive()) return;
    pendingUpdate_ = scheduler_.after(0, [this] { update(); });
}

void DAWTarget::update() {
    reportStatus(*surface_.isOnline);
    if (const auto shown = level()) reportLevel(*shown);
    if (modeAssignment(push_) || push_ == DAWPush::flip) reportIndicator();
    if (turn_ == DAWTurn::pan) {
        const auto& text = (*surface_.strips)[static_cast<std::size_t>(strip_)].valueText;
        reportValueText(text.empty() ? std::nullopt : std::optional<std::string>(text));
    } else {
        reportValueText(std::nullopt);
    }
    if (!modeAssignment(push_) && push_ != DAWPush::flip) reportIndicator();
}

void DAWTarget::reportStatus(bool online) {
    if (shownOnline_ == online) return;
    shownOnline_ = online;
    if (!onStatusChange) return;
    onStatusChange(online ? std::nullopt
                          : std::optional<TargetStatus>(TargetStatus::info(kWaiting)));
}

// The fader on the shown curve; for a pan control, the pan from the value text while the
// V-Pots pan (or nothing is assigned yet), else the V-Pot ring.
std::optional<double> DAWTarget::level() const {
    const auto& strip = (*surface_.strips)[static_cast<std::size_t>(strip_)];
    switch (turn_) {
        case DAWTurn::none:
            return std::nullopt;
        case DAWTurn::volume:
            return std::pow(clampedFader(strip.fader), kShownExponent);
        case DAWTurn::pan: {
            const auto& assigned = *mackie_.mainSurface().assignment;
            if (!assigned || *assigned == Assignment::pan) {
                if (const auto value = pan(strip.valueText)) return (*value + 64) / 128.0;
            }
            return strip.vpot;
        }
    }
    return std::nullopt;
}

// Within the echo window after the control's own turn a level is neither reported nor
// remembered, so a later update reports whatever differs then.
void DAWTarget::reportLevel(double level) {
    if (shownLevel_ == level) return;
    if (lastLocalTurn_ && clock_.now() - *lastLocalTurn_ <= kEchoWindow) return;
    shownLevel_ = level;
    if (turn_ == DAWTurn::pan) lastPan_ = level;
    if (onExternalChange) onExternalChange(level);
}

std::optional<bool> DAWTarget::indicator() const {
    const MackieSurface& main = mackie_.mainSurface();
    if (const auto mode = modeAssignment(push_)) return *main.assignment == mode;
    const auto& strip = (*surface_.strips)[static_cast<std::size_t>(strip_)];
    switch (push_) {
        case DAWPush::flip:
            return *main.isFlipped;
        case DAWPush::mute:
            return strip.isMuted;
        case DAWPush::solo:
            return strip.isSoloed;
        case DAWPush::recordArm:
            return strip.isRecArmed;
        case DAWPush::select:
            return strip.isSelected;
        default:
            return std::nullopt;  // navigation, cursor keys, V-Pot press: no LED
    }
}

void DAWTarget::reportIndicator() {
    const auto isOn = indicator();
    if (!isOn || shownIsOn_ == isOn) return;
    shownIsOn_ = isOn;
    if (onIndicatorChange) onIndicatorChange(*isOn);
}

void DAWTarget::reportValueText(std::optional<std::string> text) {
    if (shownText_ == text) return;
    shownText_ = text;
    if (onValueText) onValueText(std::move(text));
}

// ---- Driving the DAW ----

void DAWTarget::encoderChanged(double level) {
    switch (turn_) {
        case DAWTurn::none:
            break;
        case DAWTurn::volume:
            lastLocalTurn_ = clock_.now();
            surface_.setFader(strip_, std::pow(clampedFader(level), kSentExponent));
            break;
        case DAWTurn::pan:
            turnVPot(level);
            break;
    }
}

// The V-Pot is relative: the turn sends the ticks between the position the V-Pot is known
// to be at and the new one. Nothing is sent until that position is known.
void DAWTarget::turnVPot(double position) {
    if (mackie_.mainSurface().isChoosingPlugin()) {
        lastPan_ = position;  // the V-Pots scroll the plug-in list meanwhile
        return;
    }
    const double base = lastPan_.value_or(position);
    const double ticks = std::round((position - base) * kTicksPerTurn);
    if (!(std::abs(ticks) >= 1)) return;
    lastLocalTurn_ = clock_.now();
    surface_.turnVPot(strip_, static_cast<int>(std::clamp(ticks, -1e6, 1e6)));
    lastPan_ = base + ticks / kTicksPerTurn;
}

void DAWTarget::pushChanged(bool isPressed) {
    if (!isPressed) return;
    using Button = MackieSurface::Button;
    using Navigation = MackieSurface::Navigation;
    using Cursor = MackieSurface::Cursor;
    MackieSurface& main = mackie_.mainSurface();
    if (const auto mode = modeAssignment(push_)) {
        main.assign(*mode);
        return;
    }
    switch (push_) {
        case DAWPush::mute:
            return surface_.press(Button::mute, strip_);
        case DAWPush::solo:
            return surface_.press(Button::solo, strip_);
        case DAWPush::recordArm:
            return surface_.press(Button::rec, strip_);
        case DAWPush::select:
            return surface_.press(Button::select, strip_);
        case DAWPush::vpotPress:
            return surface_.press(Button::vpotPush, strip_);
        case DAWPush::previousBank:
            return main.navigate(Navigation::bankLeft);
        case DAWPush::nextBank:
            return main.navigate(Navigation::bankRight);
        case DAWPush::previousTrack:
            return main.navigate(Navigation::channelLeft);
        case DAWPush::nextTrack:
            return main.navigate(Navigation::channelRight);
        case DAWPush::flip:
            return main.flip();
        case DAWPush::cursorUp:
            return main.cursor(Cursor::up);
        case DAWPush::cursorDown:
            return main.cursor(Cursor::down);
        case DAWPush::cursorLeft:
            return main.cursor(Cursor::left);
        case DAWPush::cursorRight:
            return main.cursor(Cursor::right);
        case DAWPush::nameValue:
            return main.nameValue();
        default:
            return;  // none
    }
}

// A recalled on/off state presses once, which toggles the button in Logic, unless the LED is
// known to show that state already; with no LED state known yet it presses too.
void DAWTarget::recall(std::optional<double> value, std::optional<bool> isOn) {
    if (value && turn_ == DAWTurn::volume) encoderChanged(*value);
    if (isOn && shownIsOn_ != isOn) {
        pushChanged(true);
        pushChanged(false);
    }
}

}  // namespace veldrin
