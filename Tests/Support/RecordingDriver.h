#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"

namespace veldrin::test {

// A ControllerDriver that records every command the engine gives it, in order, as readable
// lines, and lets a test play the hardware by sending events to its host.
//
// Lines (ids are the mapping's layer id, "-" stands for an absent value):
//   "start", "stop", "controlsChanged", "readSettings",
//   "ring 5 64 active" / "ring 261 64 inactive", "ringBrightness 5 dimmed",
//   "resetRingBrightness 5", "switchLED 5 127", "dimSwitchLED 5",
//   "restoreSwitchBrightness 5", "selectBank 2", "valueText 5 -6 dB active",
//   "valueText 5 - inactive", "meter 5 0.5 0.25", "meterLevel 5 64", "meterLevel 5 -",
//   "secondValue 5 64 L 20", "secondValue 5 -", "ringOnEncoderChannel 5 64",
//   "ringOnShiftChannel 5 64", "setPaired true".
// Queries (layout, showsMeters, usesHardwareShift, portMatches, numbered, problems,
// pairingName, isPaired, hardware) answer from the settable fields and are not recorded.
class RecordingDriver : public ControllerDriver {
  public:
    explicit RecordingDriver(ControllerLayout layout = ControllerLayout::twister());

    // Everything recorded so far; `takeCalls` also forgets them.
    const std::vector<std::string>& calls() const { return calls_; }
    std::vector<std::string> takeCalls();
    void clearCalls() { calls_.clear(); }

    // Plays the hardware: hands the event to the host. False (and nothing sent) when no host
    // is set, as a real driver drops messages then.
    bool send(const ControllerEvent& event);
    // Offers a button message to the host's Shift handling; false without a host.
    bool offerButton(const ControllerButtonPress& press);

    // Settable answers.
    ControllerLayout layoutValue;
    bool showsMetersValue = false;
    bool usesHardwareShiftValue = false;
    std::optional<PortMatcher> portMatcher;
    bool hasFurtherUnits = false;  // `numbered(n)` gives a RecordingDriver of the numbered layout
    std::vector<TwisterProblem> problemsValue;
    std::optional<std::string> pairingNameValue;
    bool isPairedValue = false;
    std::shared_ptr<LPD8Hardware> hardwareValue;

    const ControllerLayout& layout() const override { return layoutValue; }
    std::optional<PortMatcher> portMatches() const override { return portMatcher; }
    std::unique_ptr<ControllerDriver> numbered(int n) const override;
    void start() override;
    void stop() override;
    void ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) override;
    void setRingBrightness(const EncoderMapping& mapping, RingBrightness brightness) override;
    void resetRingBrightness(const EncoderMapping& mapping) override;
    void switchLED(const EncoderMapping& mapping, std::uint8_t value) override;
    void dimSwitchLED(const EncoderMapping& mapping) override;
    void restoreSwitchBrightness(int slot) override;
    void selectBank(int bank) override;
    void valueText(const EncoderMapping& mapping, const std::optional<std::string>& text,
                   bool isActive) override;
    void controlsChanged() override;
    bool showsMeters() const override { return showsMetersValue; }
    void meter(int slot, double left, double right) override;
    void meterLevel(const EncoderMapping& mapping, std::optional<std::uint8_t> level) override;
    void secondValue(int slot, const std::optional<SecondValue>& value) override;
    bool usesHardwareShift() const override { return usesHardwareShiftValue; }
    void ringOnEncoderChannel(const EncoderMapping& mapping, std::uint8_t value) override;
    void ringOnShiftChannel(const EncoderMapping& mapping, std::uint8_t value) override;
    void readSettings() override;
    std::vector<TwisterProblem> problems(const TwisterSettings& settings) const override;
    std::optional<std::string> pairingName() const override { return pairingNameValue; }
    bool isPaired() const override { return isPairedValue; }
    void setPaired(bool paired) override;
    std::shared_ptr<LPD8Hardware> hardware() const override { return hardwareValue; }

  private:
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::vector<std::string> calls_;
};

}  // namespace veldrin::test
