#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/ControllerEvent.h"
#include "VeldrinCore/Drivers/KompleteKontrol/DAWWatcher.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"
#include "VeldrinCore/Midi/MIDIMessage.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Clock;
class MIDIDeviceLink;
class MidiEngine;
class Scheduler;
class Workspace;
struct ControlDisplay;

// What the Komplete Kontrol driver needs of the world around it.
struct KompleteKontrolDriverServices {
    MidiEngine& midi;
    Scheduler& scheduler;
    const Clock& clock;
    // The running applications, to step aside while a DAW runs.
    Workspace& workspace;
};

// The driver of Komplete Kontrol S MK2 keyboards. Over the keyboard's host-integration
// ("DAW") port it drives the eight endless knobs above the screens as eight controls a bank in
// four banks: names, value texts, second values, meters, Mute and Solo lights, which knobs are
// in use and which one is selected; the keyboard's knobs, knob buttons and navigation come
// back as steps, presses, selections and bank changes. It also follows the keyboard's MIDI
// mode on its "Port 1", whose absolute knob and button CCs become the same events.
//
// While a DAW runs the driver leaves host mode (goodbye), reports the keyboard disconnected and
// notes which DAW has it. Slots: knob k of bank b is slot b × 16 + k.
class KompleteKontrolDriver final : public ControllerDriver {
  public:
    static constexpr int kKnobs = 8;
    static constexpr int kBanks = 4;

    explicit KompleteKontrolDriver(KompleteKontrolDriverServices services);
    ~KompleteKontrolDriver() override;

    const ControllerLayout& layout() const override { return layout_; }
    void start() override;
    void stop() override;

    void ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) override;
    void setRingBrightness(const EncoderMapping& mapping, RingBrightness brightness) override;
    void resetRingBrightness(const EncoderMapping&) override {}
    void switchLED(const EncoderMapping& mapping, std::uint8_t value) override;
    void dimSwitchLED(const EncoderMapping& mapping) override;
    void restoreSwitchBrightness(int) override {}
    void selectBank(int bank) override;
    void valueText(const EncoderMapping& mapping, const std::optional<std::string>& text,
                   bool isActive) override;
    void controlsChanged() override;

    bool showsMeters() const override { return isHostMode_; }
    void meter(int slot, double left, double right) override;
    void secondValue(int slot, const std::optional<SecondValue>& value) override;

    // The links' message callbacks; public so that a message can also be handed in directly.
    void receiveFromDAWPort(const MIDIMessage& message);
    void receiveFromPort1(const MIDIMessage& message);

    // Port rules: the host-integration port, and the MIDI-mode port. Each takes the name the
    // keyboard's own driver gives the port, and the name Linux gives it from the USB
    // descriptors ("<device> MIDI 2" and "<device> MIDI 1").
    static bool isDAWPortName(const std::string& name);
    static bool isPort1Name(const std::string& name);

    static ControllerLayout makeLayout();

    bool isHostMode() const { return isHostMode_; }
    int bank() const { return bank_; }
    const DAWWatcher& dawApps() const { return dawApps_; }

  private:
    struct HeldStep {
        double at = 0;
        int delta = 0;
    };
    // Where a mapping sits on the keyboard: its knob when it is in the bank shown.
    std::optional<int> shownKnob(const EncoderMapping& mapping) const;
    std::optional<int> shownKnobOfSlot(int slot) const;
    int slotOfKnob(int knob) const;

    void update();
    void announce();
    void scheduleAnnounce(double seconds);
    std::optional<int> settledSteps(int knob, int delta);
    void select(int knob);
    void press(int slot);
    void knobButton(int knob);
    void stepSelected(double delta);
    void changeBank(int direction);
    void showStates(int knob, const ControlDisplay& display, bool force);
    void showMuteState(const EncoderMapping& mapping);
    void showSecond(int knob, const std::optional<SecondValue>& value);
    void flushMeters();

    void send(const ControllerEvent& event);
    void sendControlChange(std::uint8_t number, std::uint8_t value);
    void sendCommand(std::uint8_t command, std::uint8_t value, int knob);
    void sendText(std::uint8_t command, int knob, std::string_view text);
    void sendBody(std::uint8_t command, std::uint8_t value, int knob,
                  std::span<const std::uint8_t> payload);
    void sendMeters();
    double knobSensitivity() const;
    double wheelSensitivity() const;

    ControllerLayout layout_;
    KompleteKontrolDriverServices services_;
    std::shared_ptr<MIDIDeviceLink> daw_;
    std::shared_ptr<MIDIDeviceLink> port_;
    DAWWatcher dawApps_;
    bool isHostMode_ = false;
    int bank_ = 0;
    MIDIConnectionState reportedState_;
    std::map<std::int64_t, std::string> valueTexts_;
    Task announceTask_;
    std::map<int, std::uint8_t> midiModePositions_;
    std::array<std::optional<double>, kKnobs> lastTick_{};
    std::array<std::optional<HeldStep>, kKnobs> heldTick_{};
    int selected_ = 0;
    bool hasSelected_ = false;
    std::array<std::optional<bool>, kKnobs> shownMuted_{};
    std::array<std::optional<bool>, kKnobs> shownSoloed_{};
    // Per knob: absent until shown; then the second value shown, itself possibly none.
    std::array<std::optional<std::optional<SecondValue>>, kKnobs> shownSeconds_{};
    std::array<std::uint8_t, 2 * kKnobs> meters_{};
    Task meterFlush_;
    std::vector<std::uint8_t> sysEx_;  // reused for every SysEx body
    std::array<char, 48> messageText_{};
};

}  // namespace veldrin
