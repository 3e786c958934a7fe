#include "Support/RecordingDriver.h"

#include <sstream>
#include <utility>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::test {

namespace {

std::string meterNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string id(const EncoderMapping& mapping) {
    return std::to_string(mapping.id);
}

std::string active(bool isActive) {
    return isActive ? "active" : "inactive";
}

}  // namespace

RecordingDriver::RecordingDriver(ControllerLayout layout) : layoutValue(std::move(layout)) {}

std::vector<std::string> RecordingDriver::takeCalls() {
    return std::exchange(calls_, {});
}

bool RecordingDriver::send(const ControllerEvent& event) {
    if (host() == nullptr) return false;
    host()->controllerDidSend(event);
    return true;
}

bool RecordingDriver::offerButton(const ControllerButtonPress& press) {
    if (host() == nullptr) return false;
    return host()->handleShiftButton(press);
}

std::unique_ptr<ControllerDriver> RecordingDriver::numbered(int n) const {
    if (!hasFurtherUnits) return nullptr;
    auto unit = std::make_unique<RecordingDriver>(layoutValue.numbered(n));
    unit->showsMetersValue = showsMetersValue;
    unit->usesHardwareShiftValue = usesHardwareShiftValue;
    unit->portMatcher = portMatcher;
    unit->hasFurtherUnits = true;
    return unit;
}

void RecordingDriver::start() {
    record("start");
}

void RecordingDriver::stop() {
    record("stop");
}

void RecordingDriver::ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) {
    record("ring " + id(mapping) + " " + std::to_string(value) + " " + active(isActive));
}

void RecordingDriver::setRingBrightness(const EncoderMapping& mapping, RingBrightness brightness) {
    record("ringBrightness " + id(mapping) + " " + std::string(rawValue(brightness)));
}

void RecordingDriver::resetRingBrightness(const EncoderMapping& mapping) {
    record("resetRingBrightness " + id(mapping));
}

void RecordingDriver::switchLED(const EncoderMapping& mapping, std::uint8_t value) {
    record("switchLED " + id(mapping) + " " + std::to_string(value));
}

void RecordingDriver::dimSwitchLED(const EncoderMapping& mapping) {
    record("dimSwitchLED " + id(mapping));
}

void RecordingDriver::restoreSwitchBrightness(int slot) {
    record("restoreSwitchBrightness " + std::to_string(slot));
}

void RecordingDriver::selectBank(int bank) {
    record("selectBank " + std::to_string(bank));
}

void RecordingDriver::valueText(const EncoderMapping& mapping,
                                const std::optional<std::string>& text, bool isActive) {
    record("valueText " + id(mapping) + " " + text.value_or("-") + " " + active(isActive));
}

void RecordingDriver::controlsChanged() {
    record("controlsChanged");
}

void RecordingDriver::meter(int slot, double left, double right) {
    record("meter " + std::to_string(slot) + " " + meterNumber(left) + " " + meterNumber(right));
}

void RecordingDriver::meterLevel(const EncoderMapping& mapping, std::optional<std::uint8_t> level) {
    record("meterLevel " + id(mapping) + " " + (level ? std::to_string(*level) : "-"));
}

void RecordingDriver::secondValue(int slot, const std::optional<SecondValue>& value) {
    record("secondValue " + std::to_string(slot) + " " +
           (value ? std::to_string(value->position) + " " + value->text : "-"));
}

void RecordingDriver::ringOnEncoderChannel(const EncoderMapping& mapping, std::uint8_t value) {
    record("ringOnEncoderChannel " + id(mapping) + " " + std::to_string(value));
}

void RecordingDriver::ringOnShiftChannel(const EncoderMapping& mapping, std::uint8_t value) {
    record("ringOnShiftChannel " + id(mapping) + " " + std::to_string(value));
}

void RecordingDriver::readSettings() {
    record("readSettings");
}

std::vector<TwisterProblem> RecordingDriver::problems(const TwisterSettings& settings) const {
    (void)settings;
    return problemsValue;
}

void RecordingDriver::setPaired(bool paired) {
    isPairedValue = paired;
    record(std::string("setPaired ") + (paired ? "true" : "false"));
}

}  // namespace veldrin::test
