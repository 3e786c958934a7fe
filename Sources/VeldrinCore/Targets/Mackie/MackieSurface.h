#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

// One emulated Mackie Control unit: the main unit (index 0) or extender XT 1–3 (index 1–3).
// It keeps what the DAW last told the unit, as a hardware unit would show it (strips, display,
// V-Pot assignment, assignment display, Flip, online), decodes the DAW's channel messages and
// display SysEx, and makes the messages a hardware unit sends when its buttons are pressed,
// its faders moved and its V-Pots turned.
class MackieSurface {
  public:
    static constexpr int stripCount = 8;
    static constexpr std::size_t kLineLength = 56;
    static constexpr std::size_t kDisplaySize = 2 * kLineLength;
    static constexpr double kMeterDecayInterval = 0.05;
    // A full meter falls to 0 in 36 decay steps (1.8 s) unless the DAW sends a new level.
    static constexpr double kMeterDecayStep = 1.0 / 36.0;

    // One channel strip as the DAW last reported it.
    struct Strip {
        std::string name;       // the strip's 7 characters on display line 0, trimmed
        std::string valueText;  // its 7 characters on display line 1, trimmed
        double fader = 0;       // 0…1
        // The V-Pot ring: (position − 1) ÷ 10; none while the ring is dark.
        std::optional<double> vpot;
        // False only in the ring's wrap mode.
        bool vpotCentred = true;
        bool isRecArmed = false;
        bool isSoloed = false;
        bool isMuted = false;
        bool isSelected = false;
        double meter = 0;  // 0…1

        bool operator==(const Strip&) const = default;
    };

    // The note vocabulary; raw values are note numbers.
    enum class Assignment : std::uint8_t { track = 40, sends, pan, plugin, eq, instrument };
    // The note of a strip's button is the raw value plus the strip.
    enum class Button : std::uint8_t { rec = 0, solo = 8, mute = 16, select = 24, vpotPush = 32 };
    enum class Navigation : std::uint8_t { bankLeft = 46, bankRight, channelLeft, channelRight };
    enum class Cursor : std::uint8_t { up = 96, down, left, right };
    static constexpr std::uint8_t kFlipNote = 50;
    static constexpr std::uint8_t kNameValueNote = 52;
    static constexpr std::uint8_t kFaderTouchNote = 104;  // plus the strip

    MackieSurface(int index, Scheduler& scheduler);
    MackieSurface(const MackieSurface&) = delete;
    MackieSurface& operator=(const MackieSurface&) = delete;

    int index() const { return index_; }
    bool isExtender() const { return index_ > 0; }

    // What the DAW last set; each announces its changes.
    Published<std::vector<Strip>> strips{std::vector<Strip>(stripCount)};
    Published<std::optional<Assignment>> assignment;
    Published<std::array<std::string, 2>> displayLines{
        {std::string(kLineLength, ' '), std::string(kLineLength, ' ')}};
    Published<bool> isFlipped{false};
    Published<std::string> modeDisplay{std::string("  ")};
    Published<bool> isOnline{false};

    // How the unit sends to the DAW (set by the emulation while the unit has a port); commands
    // are dropped while it is empty.
    std::function<void(std::span<const std::uint8_t>)> send;
    // Told every change of a strip's meter, the DAW's levels and each decay step.
    std::function<void(int strip, double level)> onMeter;

    // The assignment display shows a dot while the V-Pots edit a plug-in's parameters.
    bool isEditingPlugin() const;
    // The DAW lists plug-ins to choose from: plug-in or instrument assignment without the dot.
    bool isChoosingPlugin() const;

    // One channel message of 2 or 3 bytes from the DAW.
    void received(std::span<const std::uint8_t> message);
    // The bytes between F0 and F7 of a SysEx message from the DAW.
    void receivedSysEx(std::span<const std::uint8_t> body);

    // Commands to the DAW: each press is the note with velocity 127, then with velocity 0.
    void press(Button button, int strip);
    void assign(Assignment assignment);
    void navigate(Navigation navigation);
    void cursor(Cursor cursor);
    void flip();
    void nameValue();
    // Touches the fader, moves it (pitch bend) and releases it; the strip's fader moves at
    // once, before the DAW echoes it.
    void setFader(int strip, double position);
    // Turns the V-Pot by `ticks` (at most 63 a message; negative is counter-clockwise).
    void turnVPot(int strip, int ticks);

  private:
    void receivedNote(std::uint8_t note, bool on);
    void receivedControlChange(std::uint8_t number, std::uint8_t value);
    void setModeCharacter(std::size_t which, std::uint8_t value);
    void setRing(int strip, std::uint8_t value);
    void receivedMeter(std::uint8_t data);
    void decayMeters();
    void writeDisplay(std::span<const std::uint8_t> data);
    void pressNote(std::uint8_t note);
    void sendMessage(std::initializer_list<std::uint8_t> bytes);
    template <typename Edit>
    void editStrip(int strip, Edit&& edit);

    const int index_;
    Scheduler& scheduler_;
    std::array<std::uint8_t, kDisplaySize> display_;
    std::array<std::string, 2> modeCharacters_;
    Task meterTimer_;
};

}  // namespace veldrin
