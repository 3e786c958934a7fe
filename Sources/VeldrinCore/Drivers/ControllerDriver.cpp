#include "VeldrinCore/Drivers/ControllerDriver.h"

#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"

namespace veldrin {

std::unique_ptr<ControllerDriver> ControllerDriver::numbered(int n) const {
    (void)n;
    return nullptr;
}

void ControllerDriver::valueText(const EncoderMapping& mapping,
                                 const std::optional<std::string>& text, bool isActive) {
    (void)mapping, (void)text, (void)isActive;
}

void ControllerDriver::meter(int slot, double left, double right) {
    (void)slot, (void)left, (void)right;
}

void ControllerDriver::meterLevel(const EncoderMapping& mapping,
                                  std::optional<std::uint8_t> level) {
    (void)mapping, (void)level;
}

void ControllerDriver::secondValue(int slot, const std::optional<SecondValue>& value) {
    (void)slot, (void)value;
}

void ControllerDriver::ringOnEncoderChannel(const EncoderMapping& mapping, std::uint8_t value) {
    (void)mapping, (void)value;
}

void ControllerDriver::ringOnShiftChannel(const EncoderMapping& mapping, std::uint8_t value) {
    (void)mapping, (void)value;
}

std::vector<TwisterProblem> ControllerDriver::problems(const TwisterSettings& settings) const {
    (void)settings;
    return {};
}

}  // namespace veldrin
