#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class KeySender;
class KeyValueStore;
class Scheduler;

// What the welcome window shows: the connected controllers, the supported models, whether
// synthetic keys may be posted, and whether to offer mapping UA Console channels. Key events
// need an X11 display with the XTEST extension; nothing can prompt for it, so "Check Again"
// only records that it was asked and then polls until posting works.
class WelcomeModel {
  public:
    static constexpr const char* kShownKey = "Veldrin.welcomeShown";
    static constexpr const char* kShowWelcomeKey = "showWelcome";
    static constexpr const char* kAccessibilityPromptedKey = "VeldrinCore.accessibilityPrompted";
    // The companion plug-in's engine is never listed.
    static constexpr const char* kPluginConfigKey = "VeldrinCore.config.kkPlugin.v1";
    static constexpr double kPollInterval = 1.0;

    // Joins names into a sentence list in the user's language ("A, B and C").
    using ListJoiner = std::function<std::string(const std::vector<std::string>&)>;

    WelcomeModel(DeviceManager& devices, KeyValueStore& defaults, Scheduler& scheduler,
                 const KeySender& keys);
    WelcomeModel(const WelcomeModel&) = delete;
    WelcomeModel& operator=(const WelcomeModel&) = delete;

    // A first run: the window was never shown and the main controller's configuration was
    // never saved.
    static bool isFirstRun(const KeyValueStore& defaults);
    // Whether the window opens at launch: a first run, or "showWelcome" set.
    static bool opensAtLaunch(bool wasFirstRun, const KeyValueStore& defaults);
    // Every showing records that the window was shown.
    void noteShown();

    // Lists the connected controllers again and reads whether keys may be posted.
    void refresh();
    // Records that access was asked for, reads it, and while it is missing polls every second.
    void requestAccessibility();

    const Published<std::vector<std::string>>& connected() const { return connected_; }
    const Published<bool>& accessibilityAllowed() const { return accessibilityAllowed_; }
    const std::vector<std::string>& supported() const { return supported_; }
    bool isPolling() const { return static_cast<bool>(poll_); }

    // The UA row shows while the offer was not turned down, channels are catalogued and no
    // controller maps a control to UA Console yet.
    bool showsUARow(std::size_t uaChannelCount) const;

    // Step 1's lines: one per connected controller, else the waiting line and the models.
    std::vector<std::string> stepOneLines(const ListJoiner& join) const;

    // The window's texts.
    static constexpr const char* kTitle = "Welcome to Veldrin";
    static constexpr const char* kSubtitle =
        "Your MIDI controller's knobs and buttons, wired into your computer.";
    static constexpr const char* kStepOne = "Plug in your controller";
    static constexpr const char* kWaiting = "Waiting for a controller…";
    static constexpr const char* kStepTwo = "Give each knob a job";
    static constexpr const char* kStepTwoText =
        "Veldrin lives in the tray. Click its icon to see your knobs, click a knob, then "
        "choose what it controls: a volume, a UA Console channel, Spotify, a Hue light, a "
        "shortcut.";
    // Where no tray exists the panel is an ordinary window, opened at every start.
    static constexpr const char* kStepTwoTextWithoutTray =
        "This desktop has no tray, so Veldrin's knobs are in a window of their own: it opens "
        "when Veldrin starts, and starting Veldrin again brings it back. Click a knob there, "
        "then choose what it controls: a volume, a UA Console channel, Spotify, a Hue light, a "
        "shortcut.";
    static const char* stepTwoText(bool hasTray) {
        return hasTray ? kStepTwoText : kStepTwoTextWithoutTray;
    }
    static constexpr const char* kUARowText =
        "UA Console is running: a bank of knobs can take its channels in one go.";
    static constexpr const char* kMapUAButton = "Map UA Console Channels…";
    static constexpr const char* kStepThree = "Check that keys can be sent";
    static constexpr const char* kAccessText =
        "Keyboard shortcut and app switcher knobs need an X11 session with XTEST.";
    static constexpr const char* kAllowed = "Allowed";
    static constexpr const char* kAllowButton = "Check Again";
    static constexpr const char* kPermissionsText =
        "Nothing else asks for permission: Spotify and the music player are driven over MPRIS, "
        "and a Hue bridge is paired once in Settings.";
    static constexpr const char* kOpenAtLogin = "Open at login";
    static constexpr const char* kUserGuide = "User Guide";
    static constexpr const char* kGetStarted = "Get Started";
    // Shown on "Check Again": what it does.
    static constexpr const char* kAccessHelp =
        "Checks now, then every second, whether key presses can be sent.";
    static std::string worksWith(const std::vector<std::string>& supported, const ListJoiner& join);
    static std::string connectedLine(const std::string& name) { return name + " connected"; }

  private:
    static bool isListed(const ControlEngine& engine);
    void pollAccessibility();

    DeviceManager& devices_;
    KeyValueStore& defaults_;
    Scheduler& scheduler_;
    const KeySender& keys_;
    std::vector<std::string> supported_;
    Published<std::vector<std::string>> connected_;
    Published<bool> accessibilityAllowed_;
    Task poll_;
    std::vector<Task> pending_;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
