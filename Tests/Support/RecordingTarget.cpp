#include "Support/RecordingTarget.h"

#include <sstream>
#include <utility>

namespace veldrin::test {

namespace {

std::string recordedNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

template <typename F, typename... A>
void callIfSet(const F& callback, A&&... args) {
    if (callback) callback(std::forward<A>(args)...);
}

}  // namespace

std::vector<std::string> RecordingTarget::takeCalls() {
    return std::exchange(calls_, {});
}

void RecordingTarget::start() {
    started_ = true;
    record("start");
}

void RecordingTarget::stop() {
    stopped_ = true;
    record("stop");
}

void RecordingTarget::encoderChanged(double level) {
    record("encoderChanged " + recordedNumber(level));
}

void RecordingTarget::pushChanged(bool isPressed) {
    record("pushChanged " + flag(isPressed));
}

void RecordingTarget::recall(std::optional<double> value, std::optional<bool> isOn) {
    record("recall " + (value ? recordedNumber(*value) : "-") + " " + (isOn ? flag(*isOn) : "-"));
}

void RecordingTarget::fireExternalChange(double level) const {
    callIfSet(onExternalChange, level);
}

void RecordingTarget::fireIndicator(bool isOn) const {
    callIfSet(onIndicatorChange, isOn);
}

void RecordingTarget::fireStatus(std::optional<TargetStatus> status) const {
    callIfSet(onStatusChange, std::move(status));
}

void RecordingValueTextTarget::fireValueText(std::optional<std::string> text) const {
    callIfSet(onValueText, std::move(text));
}

void RecordingAlertTarget::fireAlert(bool isAlerting) const {
    callIfSet(onAlertChange, isAlerting);
}

void RecordingAlertTarget::fireSilenced(bool isSilenced) const {
    callIfSet(onSilencedChange, isSilenced);
}

void RecordingColorTarget::fireColor(std::optional<double> hue) const {
    callIfSet(onColorChange, hue);
}

void RecordingModeTarget::fireInactive(std::optional<std::string> reason) const {
    callIfSet(onInactiveChange, std::move(reason));
}

std::optional<double> RecordingGestureTarget::resetToDefault() {
    record("resetToDefault");
    return defaultLevel;
}

void RecordingGestureTarget::toggle(const std::string& name, std::function<void(bool)> completion) {
    record("toggle " + name);
    pendingToggles_.push_back(std::move(completion));
}

bool RecordingGestureTarget::completeToggle(bool isOn) {
    if (pendingToggles_.empty()) return false;
    auto completion = std::move(pendingToggles_.front());
    pendingToggles_.erase(pendingToggles_.begin());
    callIfSet(completion, isOn);
    return true;
}

void RecordingReportingTarget::fireValueText(std::optional<std::string> text) const {
    callIfSet(onValueText, std::move(text));
}

void RecordingReportingTarget::fireAlert(bool isAlerting) const {
    callIfSet(onAlertChange, isAlerting);
}

void RecordingReportingTarget::fireSilenced(bool isSilenced) const {
    callIfSet(onSilencedChange, isSilenced);
}

void RecordingReportingTarget::fireColor(std::optional<double> hue) const {
    callIfSet(onColorChange, hue);
}

void RecordingReportingTarget::fireInactive(std::optional<std::string> reason) const {
    callIfSet(onInactiveChange, std::move(reason));
}

}  // namespace veldrin::test
