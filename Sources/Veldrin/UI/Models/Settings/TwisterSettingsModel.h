#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsStatus.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
struct AppConfig;

// The Midi Fighter Twister's own sections of its controller page: whether it is connected and
// on which ports, whether its settings (set in the Midi Fighter Utility, read over SysEx) are
// known, what in them stops a knob from working fully, and the channels, brightness and bank
// behaviour the engine uses. Once the settings are read the channels and brightness are shown
// as read; until then the user sets them. Everything is worked out anew from the engine's
// published state; every write is one configuration change of the engine.
class TwisterSettingsModel {
  public:
    static constexpr const char* kHeader = "Midi Fighter Twister";
    static constexpr const char* kRescan = "Rescan";
    static constexpr const char* kReadAgain = "Read Again";
    static constexpr const char* kSettingsHelp =
        "Push modes, ring styles, MIDI numbers, channels and brightness come from the Twister "
        "(set in the Midi Fighter Utility). They're read when it connects and again after the "
        "Utility sends it new settings.";
    static constexpr const char* kProblemsHeader = "Needs a Change in the Midi Fighter Utility";
    static constexpr const char* kReadOnlyHeader = "Channels & Display";
    static constexpr const char* kReadOnlyFooter =
        "From the Twister. Change them in the Midi Fighter Utility.";
    static constexpr const char* kChannelsHeader = "Channels";
    static constexpr const char* kRestoreFactory = "Restore Factory";
    static constexpr const char* kChannelsFooter =
        "Match the Midi Fighter Utility (factory: 1, 2, 4 and 5).";
    static constexpr const char* kDisplayHeader = "Display";
    static constexpr const char* kBrightnessTitle = "Indicator Brightness";
    static constexpr const char* kBrightnessHelp =
        "Match the Utility's Indicator Brightness (0\u2013127): rings of channels silenced by a "
        "solo dim to a third of it";
    static constexpr const char* kSyncBank = "Bank tabs switch the Twister's bank";
    static constexpr const char* kSyncBankHelp =
        "The window always follows the Twister when you change banks on the hardware";
    static constexpr const char* kShiftChannelHelp =
        "The Utility's Shift MIDI Channel: while a side button set to Shift is held, knobs send "
        "on it and control their Shift layers (the rings show them)";
    static constexpr const char* kNoMessage = "\u2014";

    // The four channels the engine uses, in the order the pickers show them.
    enum class Channel { encoders, pushSwitches, system, hardwareShift };
    static constexpr std::array<Channel, 4> kChannels{Channel::encoders, Channel::pushSwitches,
                                                      Channel::system, Channel::hardwareShift};
    // The Midi Fighter Utility's factory channels, in the same order.
    static constexpr std::array<std::int64_t, 4> kFactoryChannels{1, 2, 4, 5};

    struct Services {
        ControlEngine& engine;
        // Enumerates the MIDI devices again; none: "Rescan" does nothing.
        std::function<void()> rescanMIDI;
        // A wall-clock date (seconds since 1970) as a time of day in the short style of the
        // user's locale.
        std::function<std::string(double date)> shortTime;
    };

    struct Problem {
        std::optional<std::string> knob;  // "Bank 2 · Knob 6 (Delay)"; none for a global one
        std::string text;
        bool operator==(const Problem&) const = default;
    };

    struct Shown {
        SettingsStatus status;
        std::string statusDetail;  // the status row's help
        std::string readText;
        bool canReadAgain = false;
        std::vector<Problem> problems;
        // The settings were read: the channels and brightness are shown as read.
        bool isRead = false;
        std::vector<std::pair<std::string, std::string>> readRows;
        std::array<std::int64_t, 4> channels{};
        std::int64_t indicatorBrightness = 0;
        bool syncBank = false;
        bool canRestoreFactory = false;
        bool operator==(const Shown&) const = default;
    };

    explicit TwisterSettingsModel(Services services);

    ControlEngine& engine() const { return services_.engine; }
    Shown shown() const;
    // The configuration, the connection and the settings and their reading; the handler
    // redraws. (The last message has its own view.)
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    void rescan();
    void readAgain();
    void setChannel(Channel channel, std::int64_t value);
    void setIndicatorBrightness(std::int64_t value);
    void setSyncBank(bool on);
    // The four factory channels, written one after another (one undo step).
    void restoreFactory();

    static const char* title(Channel channel);
    // "Channel 7".
    static std::string channelTitle(std::int64_t channel);
    // "Bank 2 · Knob 6", with " (<name>)" when the slot's main-layer mapping has a name.
    static std::string knobName(const AppConfig& config, int slot);
    // The last message's text, or an em dash before the first.
    static std::string lastMessageText(const std::optional<std::string>& text);

  private:
    std::string readText() const;

    Services services_;
};

}  // namespace veldrin
