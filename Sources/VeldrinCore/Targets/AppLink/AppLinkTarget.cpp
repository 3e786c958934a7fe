#include "VeldrinCore/Targets/AppLink/AppLinkTarget.h"

#include <cmath>
#include <cstdio>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

namespace {

// Two status records differ when one is absent, or their texts or error flags differ.
bool sameLinkStatus(const std::optional<TargetStatus>& a, const std::optional<TargetStatus>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->text == b->text && a->isError == b->isError);
}

}  // namespace

AppLinkTarget::AppLinkTarget(const EncoderMapping& mapping, AppLink& link, Scheduler& scheduler)
    : appID_(mapping.linkApp),
      controlID_(mapping.linkControl),
      link_(link),
      scheduler_(scheduler) {}

const AppLink::App* AppLinkTarget::app() const {
    return link_.app(appID_);
}

const AppLink::Control* AppLinkTarget::control() const {
    const AppLink::App* known = app();
    return known ? known->control(controlID_) : nullptr;
}

bool AppLinkTarget::isLive() const {
    const AppLink::App* known = app();
    return known && known->isConnected;
}

void AppLinkTarget::start() {
    std::weak_ptr<AppLinkTarget> weak = weak_from_this();
    observer_ = link_.observe([weak] {
        if (auto target = weak.lock()) target->refresh();
    });
    const AppLink::Control* bound = control();
    if (bound && bound->kind == AppLink::Kind::steps && onExternalChange) onExternalChange(0.5);
    refresh();
}

void AppLinkTarget::stop() {
    observer_.disconnect();
    recenter_.cancel();
    meter_.disconnect();
}

std::optional<TargetStatus> AppLinkTarget::status() const {
    if (appID_.empty()) return TargetStatus::error("Choose an app");
    const AppLink::App* known = app();
    if (!known) return TargetStatus::error(appID_ + " hasn't connected");
    const AppLink::Control* bound = known->control(controlID_);
    if (!bound) return TargetStatus::error(known->name + " has no control " + controlID_);
    if (!known->isConnected) return TargetStatus::info(known->name + " isn't running");
    // The app would ignore the steps: say so rather than leave the knob silently dead.
    if (bound->kind == AppLink::Kind::steps && bound->readOnly) {
        return TargetStatus::info(bound->name + " is read-only");
    }
    return std::nullopt;
}

void AppLinkTarget::refresh() {
    updateMeter();
    const AppLink::Control* bound = control();
    Shown next;
    if (bound) {
        if (bound->kind == AppLink::Kind::level) next.value = bound->value;
        // A meter's value text belongs to the meter handler.
        next.text = bound->kind == AppLink::Kind::meter ? (shown_ ? shown_->text : std::nullopt)
                                                        : bound->text;
        next.on = bound->on;
    }
    next.status = status();
    if (shown_ && *shown_ == next) return;

    const std::optional<Shown> previous = std::exchange(shown_, next);
    if (previous ? !sameLinkStatus(previous->status, next.status) : next.status.has_value()) {
        if (onStatusChange) onStatusChange(next.status);
    }
    if (next.value && (!previous || previous->value != next.value)) {
        if (onExternalChange) onExternalChange(*next.value);
    }
    if (previous ? previous->text != next.text : next.text.has_value()) {
        if (onValueText) onValueText(next.text);
    }
    if (next.on && (!previous || previous->on != next.on)) {
        if (onIndicatorChange) onIndicatorChange(*next.on);
    }
}

void AppLinkTarget::updateMeter() {
    const AppLink::Control* bound = control();
    const bool wanted = bound && bound->kind == AppLink::Kind::meter;
    if (wanted && !meter_.isConnected()) {
        std::weak_ptr<AppLinkTarget> weak = weak_from_this();
        auto record = std::make_shared<MeterRecord>();
        meter_ = link_.subscribeMeter(AppLink::source(appID_, controlID_),
                                      [weak, record](double left, double right) {
                                          if (auto target = weak.lock()) {
                                              target->meterLevels(left, right, *record);
                                          }
                                      });
    } else if (!wanted) {
        meter_.disconnect();
    }
}

std::string AppLinkTarget::decibelText(double level) {
    if (!(level > 0)) return "\u2212\u221E dB";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f dB", level * 60 - 60);
    std::string text;
    for (const char* c = buffer; *c; ++c) {
        if (*c == '-') {
            text += "\u2212";
        } else {
            text += *c;
        }
    }
    return text;
}

void AppLinkTarget::meterLevels(double left, double right, MeterRecord& record) {
    const double level = std::max(left, right);
    std::string text = decibelText(level);
    if (record.text && record.level == level && *record.text == text) return;
    record.level = level;
    record.text = text;
    // Later refreshes keep the meter's text as it was last shown.
    if (shown_) shown_->text = text;
    if (onExternalChange) onExternalChange(level);
    if (onValueText) onValueText(text);
}

void AppLinkTarget::encoderChanged(double level) {
    const AppLink::Control* bound = control();
    if (!bound || !bound->isTurnable() || !isLive()) return;
    if (bound->kind == AppLink::Kind::level) {
        link_.consumer().turn(appID_, controlID_, level);
    } else {
        turnSteps(level);
    }
}

void AppLinkTarget::turnSteps(double level) {
    double reference = lastLevel_;
    if (beforeRecenter_) {
        // The knob either followed the ring to the middle or stayed where it was; whichever
        // it is nearer to is where this move started.
        if (std::fabs(level - *beforeRecenter_) < std::fabs(level - lastLevel_)) {
            reference = *beforeRecenter_;
        }
        beforeRecenter_.reset();
    }
    // std::round rounds halves away from zero.
    const double steps = std::round((level - reference) * kStepsPerTravel);
    if (steps == 0) {
        // A move under half a step leaves the reference where it was, so slow moves add up
        // to a step instead of getting lost.
        lastLevel_ = reference;
        return;
    }
    lastLevel_ = level;
    link_.consumer().turnSteps(appID_, controlID_, static_cast<int>(steps));
    std::weak_ptr<AppLinkTarget> weak = weak_from_this();
    recenter_ = scheduler_.after(kRecenterSeconds, [weak] {
        if (auto target = weak.lock()) target->recenter();
    });
}

void AppLinkTarget::recenter() {
    beforeRecenter_ = lastLevel_;
    lastLevel_ = 0.5;
    if (onExternalChange) onExternalChange(0.5);
}

void AppLinkTarget::pushChanged(bool isPressed) {
    const AppLink::Control* bound = control();
    if (!bound || bound->kind == AppLink::Kind::meter || !isLive()) return;
    link_.consumer().press(appID_, controlID_, isPressed);
}

void AppLinkTarget::recall(std::optional<double> value, std::optional<bool>) {
    if (value) encoderChanged(*value);
}

}  // namespace veldrin
