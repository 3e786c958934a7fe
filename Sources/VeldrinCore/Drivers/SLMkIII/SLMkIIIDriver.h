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

class MIDIDeviceLink;
class MidiEngine;
class Scheduler;
class Workspace;
struct ControlDisplay;

// What the SL MkIII driver needs of the world around it.
struct SLMkIIIDriverServices {
    MidiEngine& midi;
    Scheduler& scheduler;
    // The running applications, to step aside while a DAW runs.
    Workspace& workspace;
};

// The driver of the Novation SL MkIII in its InControl mode: 8 endless encoders with a screen
// column each, 8 faders, 16 RGB pads and 22 lit buttons, in 4 banks. It talks to the InControl
// port only, on channel 16 and in Novation's SysEx, and shows the current bank's names, values
// and colours on the screens and LEDs. While a DAW runs it releases the screens, ignores input
// and reports the keyboard disconnected, with a note naming the DAW.
//
// Controls: encoders 0–7, faders 8–15, pads 16–31, buttons 32–53; control c of bank b is slot
// (c / 16) × 64 + b × 16 + c mod 16.
class SLMkIIIDriver final : public ControllerDriver {
  public:
    static constexpr int kEncoders = 8;
    static constexpr int kFaders = 8;
    static constexpr int kPads = 16;
    static constexpr int kFirstPad = kEncoders + kFaders;
    static constexpr int kFirstButton = kFirstPad + kPads;
    static constexpr int kBanks = 4;

    // An LED colour, each component 0–127.
    struct RGB {
        int red = 0;
        int green = 0;
        int blue = 0;

        // The fully saturated, full-value colour of a hue in turns (0 red, 1/3 green, 2/3
        // blue; only the fractional part counts); components truncated.
        static RGB fromHue(double hue);
        RGB scaled(double factor) const;
        bool operator==(const RGB&) const = default;
    };

    // One of the 22 lit buttons: its CC, its LED, its label and its place on the face.
    struct Button {
        int cc = 0;
        int led = 0;
        std::string_view label;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        std::optional<std::string_view> shape;
    };
    static std::span<const Button> buttons();

    explicit SLMkIIIDriver(SLMkIIIDriverServices services);
    ~SLMkIIIDriver() override;

    const ControllerLayout& layout() const override { return layout_; }
    void start() override;
    void stop() override;

    void ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) override;
    void setRingBrightness(const EncoderMapping&, RingBrightness) override {}
    void switchLED(const EncoderMapping& mapping, std::uint8_t value) override;
    void dimSwitchLED(const EncoderMapping& mapping) override;
    void restoreSwitchBrightness(int) override {}
    void selectBank(int bank) override;
    void valueText(const EncoderMapping& mapping, const std::optional<std::string>& text,
                   bool isActive) override;
    void controlsChanged() override;

    // The link's message callback; public so that a message can also be handed in directly.
    void receive(const MIDIMessage& message);

    // The InControl port: "… SL MkIII InControl" as the keyboard's own driver names it, and on
    // Linux the keyboard's second USB MIDI port, "… SL MkIII MIDI 2".
    static bool isInControlPortName(const std::string& name);

    // The colour a mapping's control shows: its on colour's hue, else grey (90, 90, 90).
    static RGB color(const EncoderMapping& mapping);

    static ControllerLayout makeLayout();

    bool isActive() const { return isActive_; }
    int bank() const { return bank_; }

  private:
    void update();
    void refreshAll();
    void changeBank(int delta);
    std::optional<int> led(const EncoderMapping& mapping) const;
    // The control index of a mapping shown in the current bank, if it is.
    std::optional<int> shownControl(const EncoderMapping& mapping) const;
    int slotOf(int control) const;
    std::string shownValueText(const ControlDisplay& display) const;

    void send(const ControllerEvent& event);
    void sendSysEx(std::span<const std::uint8_t> afterHeader);
    void sendLED(int led, RGB color);
    void sendScreenText(int column, int id, std::string_view text);
    void appendText(int column, int id, std::string_view text);
    void appendColor(int column, int id, RGB color);

    ControllerLayout layout_;
    SLMkIIIDriverServices services_;
    std::shared_ptr<MIDIDeviceLink> link_;
    DAWWatcher dawApps_;
    int bank_ = 0;
    bool isActive_ = false;
    MIDIConnectionState reportedState_;
    std::map<std::int64_t, std::string> valueTexts_;
    Task refreshTask_;
    std::vector<std::uint8_t> properties_;  // reused for every properties message
    std::vector<std::uint8_t> sysEx_;       // reused for every SysEx body
    std::array<char, 48> messageText_{};
};

}  // namespace veldrin
