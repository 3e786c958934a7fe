#include "VeldrinCore/Targets/Local/KeyboardTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Local/KeySender.h"
#include "VeldrinCore/Targets/Local/LocalText.h"
#include "VeldrinCore/Targets/Local/ShortcutPayload.h"
#include "VeldrinCore/Targets/Local/ShortcutTarget.h"

namespace veldrin {

namespace {

// A status result and a status poll wait this long after the last turn input.
constexpr double kTurnSettle = 0.3;
// A push asks for a status this much later, so the shortcut sees the key's effect.
constexpr double kStatusAfterPush = 0.3;

}  // namespace

KeyboardTarget::KeyboardTarget(const EncoderMapping& mapping, Scheduler& scheduler,
                               const Clock& clock, KeySender& keys, ShortcutRunner& shortcuts)
    : scheduler_(scheduler),
      clock_(clock),
      keys_(keys),
      shortcuts_(shortcuts),
      turnRight_(mapping.keyTurnRight),
      turnLeft_(mapping.keyTurnLeft),
      push_(mapping.keyPush),
      step_(static_cast<int>(std::clamp<std::int64_t>(mapping.keyStep, 1, 8))),
      statusShortcut_(localtext::trimmingWhitespaceAndLineEnds(mapping.statusShortcut)),
      statusInterval_(mapping.statusInterval >= 0 ? mapping.statusInterval : 0),
      lastTurnInput_(-std::numeric_limits<double>::infinity()),
      lifetime_(std::make_shared<KeyboardTarget*>(this)) {
    const auto slot = static_cast<int>(((mapping.id % 256) + 256) % 256);
    bank_ = (slot % 64) / 16;
    knob_ = (slot / 64) * 16 + slot % 16;
}

KeyboardTarget::~KeyboardTarget() {
    lifetime_.reset();
    if (statusRun_) statusRun_->cancel();
}

void KeyboardTarget::start() {
    if (!statusShortcut_.empty()) {
        runStatus();
        if (statusInterval_ > 0) {
            statusTimer_ = scheduler_.every(std::max(statusInterval_, kMinimumStatusInterval),
                                            [this] { runStatus(); });
        }
    } else {
        recentre();
    }
    if (!turnRight_ && !turnLeft_ && !push_) {
        report(TargetStatus::error("Record the keys to send"));
        return;
    }
    checkAccess();
}

void KeyboardTarget::stop() {
    isStopped_ = true;
    recentreTask_.cancel();
    statusTimer_.cancel();
    statusSoonTask_.cancel();
    if (auto run = std::exchange(statusRun_, nullptr)) run->cancel();
}

void KeyboardTarget::encoderChanged(double level) {
    lastTurnInput_ = clock_.now();
    const int position = static_cast<int>(std::lround(level * 127));
    accumulated_ += position - lastValue_;
    lastValue_ = position;
    // Travel is used up even when no key is set or keys cannot be sent.
    while (accumulated_ >= step_) {
        accumulated_ -= step_;
        press(turnRight_);
    }
    while (accumulated_ <= -step_) {
        accumulated_ += step_;
        press(turnLeft_);
    }
    recentreTask_ = scheduler_.after(kRecentreDelay, [this] {
        if (statusShortcut_.empty()) {
            recentre();
        } else {
            runStatus();
        }
    });
}

void KeyboardTarget::pushChanged(bool isPressed) {
    if (!isPressed) return;
    press(push_);
    if (statusShortcut_.empty()) return;
    statusSoonTask_ = scheduler_.after(kStatusAfterPush, [this] { runStatus(); });
}

void KeyboardTarget::recall(std::optional<double>, std::optional<bool>) {}

void KeyboardTarget::press(const std::optional<KeyAction>& action) {
    if (action && checkAccess()) keys_.post(*action);
}

void KeyboardTarget::recentre() {
    lastValue_ = kCentre;
    accumulated_ = 0;
    if (onExternalChange) onExternalChange(static_cast<double>(kCentre) / 127);
}

bool KeyboardTarget::checkAccess() {
    if (!keys_.isTrusted()) {
        report(TargetStatus::error(kNotTrustedMessage));
        return false;
    }
    report(TargetStatus::info(summary()));
    return true;
}

void KeyboardTarget::runStatus() {
    if (statusShortcut_.empty() || isStopped_ || isStatusRunning_ ||
        clock_.now() - lastTurnInput_ <= kTurnSettle) {
        return;
    }
    isStatusRunning_ = true;
    const ShortcutPayload input{"status",  std::nullopt, bank_ + 1,
                                knob_ + 1, std::nullopt, std::nullopt};
    auto done = std::make_shared<bool>(false);
    auto run = shortcuts_.startShortcut(
        statusShortcut_, input.json(), kStatusTimeout,
        [weak = std::weak_ptr(lifetime_), done](ShortcutRunner::Result result) {
            *done = true;
            if (const auto alive = weak.lock()) (*alive)->finishStatus(result);
        });
    if (!*done) statusRun_ = std::move(run);
}

void KeyboardTarget::finishStatus(const ShortcutRunner::Result& result) {
    statusRun_.reset();
    if (isStopped_) return;
    isStatusRunning_ = false;
    if (clock_.now() - lastTurnInput_ <= kTurnSettle) return;
    if (const auto* failure = std::get_if<ShortcutRunner::RunError>(&result)) {
        report(TargetStatus::error("Status " + localtext::quoted(statusShortcut_) + ": " +
                                   failure->message));
        return;
    }
    const auto output = ShortcutTarget::parse(std::get<std::string>(result));
    if (output.level) {
        lastValue_ = static_cast<int>(std::lround(*output.level / 100 * 127));
        accumulated_ = 0;
        if (onExternalChange) onExternalChange(*output.level / 100);
    }
    if (output.isOn && onIndicatorChange) onIndicatorChange(*output.isOn);
    checkAccess();
}

std::string KeyboardTarget::summary() const {
    std::string result;
    auto add = [&](std::string part) {
        if (!result.empty()) result += " \u00B7 ";
        result += part;
    };
    if (turnRight_) add("\u2192 " + turnRight_->label());
    if (turnLeft_) add("\u2190 " + turnLeft_->label());
    if (push_) add("Push: " + push_->label());
    if (!statusShortcut_.empty()) add("Level \u2190 " + localtext::quoted(statusShortcut_));
    return result;
}

void KeyboardTarget::report(TargetStatus status) {
    if (onStatusChange) onStatusChange(std::move(status));
}

}  // namespace veldrin
