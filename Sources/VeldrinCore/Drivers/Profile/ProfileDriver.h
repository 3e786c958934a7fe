#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/ControllerEvent.h"
#include "VeldrinCore/Drivers/Profile/CircularTouch.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"
#include "VeldrinCore/Midi/MIDIMessage.h"

namespace veldrin {

class Clock;
class KeyValueStore;
class MIDIDeviceLink;
class MidiEngine;
class Scheduler;

// What a driver of a described controller needs of the world around it.
struct ProfileDriverServices {
    MidiEngine& midi;
    Scheduler& scheduler;
    const Clock& clock;
    // The user defaults: the remembered device and whether the paired form is in use.
    KeyValueStore& defaults;
};

// The driver of any controller that a device description describes. Inward it turns the
// controller's channel messages into turns, relative steps (three encodings and a circular
// touch strip), presses, presses on the controller's own Shift layer and bank changes; outward
// it draws rings, switch LEDs, meter levels and bank lights with the messages and the colour
// scheme the description names. Everything it does comes from the `ResolvedProfile`.
//
// Slots: control c of bank b is slot (c / 16) × 64 + b × 16 + c mod 16, so banks of up to 16
// controls interleave like the Twister's four banks and further controls take further blocks
// of 64 slots; a slot + 256 (the Shift layer) names the same control.
class ProfileDriver final : public ControllerDriver {
  public:
    // `instance` is the unit number, 1 for the first unit.
    ProfileDriver(const ResolvedProfile& profile, int instance, ProfileDriverServices services);
    ~ProfileDriver() override;

    const ControllerLayout& layout() const override { return profile_->layout; }
    std::optional<PortMatcher> portMatches() const override;
    std::unique_ptr<ControllerDriver> numbered(int n) const override;
    void start() override;
    void stop() override;

    void ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) override;
    void setRingBrightness(const EncoderMapping&, RingBrightness) override {}
    void switchLED(const EncoderMapping& mapping, std::uint8_t value) override;
    void dimSwitchLED(const EncoderMapping& mapping) override;
    void restoreSwitchBrightness(int) override {}
    void selectBank(int bank) override;
    void meterLevel(const EncoderMapping& mapping, std::optional<std::uint8_t> level) override;

    std::optional<std::string> pairingName() const override;
    bool isPaired() const override;
    void setPaired(bool paired) override;
    std::shared_ptr<LPD8Hardware> hardware() const override { return hardware_; }

    // The description the driver was built from, in its unpaired form.
    const DeviceProfile& description() const { return original_.profile; }
    // The file the description was loaded from, and whether it is the user's own file used in
    // place of a built-in description; none and false for a description not read from a file.
    const std::optional<std::string>& descriptionFile() const { return original_.file; }
    bool replacesBuiltIn() const { return original_.replacesBuiltIn.has_value(); }

    // The link's message callback; public so that a message can also be handed in directly.
    void receive(const MIDIMessage& message);

    int bank() const { return bank_; }
    bool inShiftMode() const { return inShiftMode_; }

    // The slot of control `control` (0-based) of bank `bank`.
    static int slotOf(int bank, int control);

    // "Ch 1 · CC 7 · 64": the one-line text of a received message, written into `buffer`
    // (no allocation); the view lives as long as the buffer.
    using TextBuffer = std::array<char, 48>;
    static std::string_view describe(const MIDIMessage& message, TextBuffer& buffer);

    // Red, green and blue 0–63 of a hue (a fraction of a turn; none is white) at a brightness
    // 0–1.
    static std::array<std::uint8_t, 3> rgb(std::optional<double> hue, double brightness);
    // The Midi Fighter palette value nearest to `hue` (blue when none): 15, 27, …, 111 bright,
    // 21, 33, …, 117 dim.
    static std::uint8_t midiFighterColor(std::optional<double> hue, bool bright);
    // The hue of a colour number 1–126; none for 0, 127 and above, and no colour.
    static std::optional<double> hueOf(std::optional<std::int64_t> color);

  private:
    using Message = ResolvedProfile::Message;
    using Control = ResolvedProfile::Control;

    // The values last sent to one control's lights.
    struct ShownLights {
        std::array<std::uint8_t, 3> values{};
        std::size_t count = 0;
        bool operator==(const ShownLights&) const = default;
    };

    void report(const ControllerEvent& event);
    void changeBank(int bank);
    bool setShiftMode(bool on);
    std::set<int> shiftableSlots() const;
    void handleConnectionChange(const MIDIConnectionState& state);
    void relightBankButtons();
    void sendBankSelect();

    bool receiveShiftPress(const Message& key, const MIDIMessage& message, bool pressed);
    bool receiveBankSelect(const Message& key, bool pressed);
    bool receiveBankButton(const Message& key, bool pressed);
    void receiveControl(const Message& key, const MIDIMessage& message, bool pressed);
    void turn(int slot, const Control& control, std::uint8_t value);

    void send(const Message& message, std::uint8_t value);
    void sendTemplate(const std::vector<int>& bytes, int value, int index,
                      const std::array<std::uint8_t, 3>& color);
    void sendAll(const std::optional<std::vector<std::string>>& templates);
    void writeLight(const Message& light, std::uint8_t value);
    const Control* control(const EncoderMapping& mapping) const;
    bool remember(int slot, const ShownLights& values);
    void setLight(int slot, const Control& control, std::uint8_t value);
    void setLights(int slot, const Control& control, int green, int red);
    void setRGB(int slot, const Control& control, std::optional<double> hue, double brightness);
    void showMeterLevel(const EncoderMapping& mapping, int slot, const Control& control);
    void darkenPaletteLights();

    std::string defaultsKey(std::string_view suffix) const;

    ProfileDriverServices services_;
    ResolvedProfile original_;
    ResolvedProfile separate_;
    std::optional<ResolvedProfile> paired_;
    const ResolvedProfile* profile_;
    std::shared_ptr<MIDIDeviceLink> link_;
    int bank_ = 0;
    bool inShiftMode_ = false;
    std::optional<Message> swallowRelease_;
    MIDIConnectionState reportedState_;
    std::map<int, std::uint8_t> meterLevels_;
    std::map<int, std::optional<std::uint8_t>> switchValues_;
    std::map<int, ShownLights> shownLights_;
    std::map<int, CircularTouch> circular_;
    std::shared_ptr<LPD8Hardware> hardware_;
    TextBuffer messageText_{};
    std::vector<std::uint8_t> sysexBuffer_;
    // Weak copies tell the link's callbacks whether the driver still exists.
    std::shared_ptr<ProfileDriver*> lifetime_;
};

}  // namespace veldrin
