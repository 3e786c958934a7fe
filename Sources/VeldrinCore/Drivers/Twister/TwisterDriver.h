#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettingsReader.h"
#include "VeldrinCore/Midi/MIDIMessage.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

class Clock;
class KeyValueStore;
class MIDIDeviceLink;
class MidiEngine;
class Scheduler;

// What a Twister driver needs of the world around it.
struct TwisterDriverServices {
    MidiEngine& midi;
    Scheduler& scheduler;
    const Clock& clock;
    // The user defaults: the remembered device, and the stored configuration used while no
    // engine is attached.
    KeyValueStore& defaults;
};

// The driver of the DJ TechTools Midi Fighter Twister: 16 push encoders with LED rings and
// RGB switch LEDs in 4 banks (slots 0–63). Inward it turns the Twister's channel messages
// into turns, pushes, touches and bank changes for its engine; outward it writes ring values,
// switch colours, ring and switch brightness (on the Twister's animation channels 6 and 3)
// and the bank to show. It also reads the Twister's own settings (TwisterSettingsReader).
//
// The Twister's channels come from the configuration (1-based): turns and rings on the
// encoder channel, pushes and switch colours on the push channel, side and bank buttons on
// the system channel, and turns of the Twister's own Shift page on the hardware Shift
// channel.
class TwisterDriver final : public ControllerDriver {
  public:
    // Ring brightness levels sent on the ring animation channel: 65 is the darkest, 75 full.
    static constexpr std::uint8_t kDarkestRingLevel = 65;
    static constexpr double kRingLevelSpan = 9.9;
    // Switch brightness sent on the switch animation channel to dim an LED.
    static constexpr std::uint8_t kDimmedSwitchLevel = 17;

    // `instance` is the unit number, 1 for the first Twister.
    TwisterDriver(int instance, TwisterDriverServices services);
    ~TwisterDriver() override;

    const ControllerLayout& layout() const override { return layout_; }
    std::optional<PortMatcher> portMatches() const override;
    std::unique_ptr<ControllerDriver> numbered(int n) const override;
    void start() override;

    void ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) override;
    void setRingBrightness(const EncoderMapping& mapping, RingBrightness brightness) override;
    void resetRingBrightness(const EncoderMapping& mapping) override;
    void switchLED(const EncoderMapping& mapping, std::uint8_t value) override;
    void dimSwitchLED(const EncoderMapping& mapping) override;
    void restoreSwitchBrightness(int slot) override;
    void selectBank(int bank) override;

    bool usesHardwareShift() const override { return usesHardwareShift(config()); }
    void ringOnEncoderChannel(const EncoderMapping& mapping, std::uint8_t value) override;
    void ringOnShiftChannel(const EncoderMapping& mapping, std::uint8_t value) override;

    void readSettings() override { reader_.readSettings(); }
    std::vector<TwisterProblem> problems(const TwisterSettings& settings) const override;

    // The link's callbacks; public so that a message can also be handed in directly.
    void receive(const MIDIMessage& message);
    void receiveSysEx(std::span<const std::uint8_t> bytes) { reader_.receiveSysEx(bytes); }

    // "Ch 1 · CC 5 · 70": the one-line text of a received message, written into `buffer`
    // (no allocation); the view lives as long as the buffer.
    using TextBuffer = std::array<char, 48>;
    static std::string_view describe(const MIDIMessage& message, TextBuffer& buffer);

    // The user-defaults key of the device last bound, e.g. "VeldrinCore.device.Twister.midiDevice".
    std::string rememberedDeviceKey() const;

    const TwisterSettingsReader& settingsReader() const { return reader_; }
    // Slot → number whose ring or switch brightness is lowered on the device.
    const std::map<int, std::uint8_t>& dimmedRings() const { return dimmedRings_; }
    const std::map<int, std::uint8_t>& dimmedSwitches() const { return dimmedSwitches_; }

  private:
    // The host's configuration, or without a host the one stored for the main Twister.
    const AppConfig& config() const;
    static bool usesHardwareShift(const AppConfig& config);
    void handleConnectionChange(const MIDIConnectionState& state);
    void restoreRingBrightness(int slot);
    void sendControlChange(std::int64_t channel, std::uint8_t number, std::uint8_t value);

    ControllerLayout layout_;
    TwisterDriverServices services_;
    std::shared_ptr<MIDIDeviceLink> midi_;
    std::map<int, std::uint8_t> dimmedRings_;
    std::map<int, std::uint8_t> dimmedSwitches_;
    TwisterSettingsReader reader_;
    bool connectionReported_ = false;
    TextBuffer messageText_{};
    mutable AppConfig storedConfig_;
    // Weak copies tell the link's callbacks whether the driver still exists.
    std::shared_ptr<TwisterDriver*> lifetime_;
};

}  // namespace veldrin
