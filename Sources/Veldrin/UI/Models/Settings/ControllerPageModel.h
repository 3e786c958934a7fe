#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "Veldrin/UI/Models/Settings/SettingsStatus.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
struct AppConfig;

// The rows of a controller's settings page that are the page's own: the controller's section
// (its connection, the user's own description used in place of the built-in one with the way
// back to it, editing learned controls), sharing, the knob-and-pad pairing a description may
// offer, and the speeds of endless knobs and wheels. A Midi Fighter Twister shows its own
// sections in place of the controller section. Writes go through the engine: the pairing to
// its driver, the speeds into its configuration (one undoable change each).
class ControllerPageModel {
  public:
    static constexpr const char* kStatusLabel = "Status";
    static constexpr const char* kUseBuiltIn = "Use the Built-In One";
    static constexpr const char* kShowFile = "Show File";
    static constexpr const char* kMovedToTrash =
        "Moved to the Trash: quit and reopen Veldrin to use the built-in one.";
    static constexpr const char* kTrashFailed = "Couldn't move it to the Trash: ";
    static constexpr const char* kControlsLabel = "Controls";
    static constexpr const char* kEditControls = "Edit Controls\u2026";
    static constexpr const char* kSharingHeader = "Sharing";
    static constexpr const char* kExportController = "Export Controller\u2026";
    static constexpr const char* kExportControllerHelp =
        "A file others can open to use this controller in Veldrin";
    static constexpr const char* kExportSetup = "Export Controller + Controls\u2026";
    static constexpr const char* kExportSetupHelp =
        "A file others can open to use this controller with what its controls do now (all "
        "banks, Shift layers too); it arrives as a new setup";
    static constexpr const char* kImport = "Import\u2026";
    static constexpr const char* kSharingFooter =
        "Share a controller so others can use it, or a controller with its controls. Opening a "
        "shared file shows what it adds and anything it would run on this computer before adding "
        "it. "
        "Hue lights and UA Console channels are matched by name.";
    static constexpr const char* kPairingFooter =
        "On, each pair is one control: turn the knob, and its pad is the knob's button, like a "
        "knob with a push switch (a UA fader on the knob, mute on the pad). The window shows "
        "one card per pair. Off, knobs and pads are separate controls.";
    static constexpr const char* kSpeedHeader = "Speed";
    static constexpr const char* kKnobSpeed = "Knob speed";
    static constexpr const char* kWheelSpeed = "Wheel speed";
    static constexpr const char* kSpeedFooterKnobs =
        "How far the knobs move per turn, and how much turning moves a wheel from one item to "
        "the next.";
    static constexpr const char* kSpeedFooterWheels =
        "How much turning moves a wheel (or the App Switcher) from one item to the next.";

    struct Speed {
        const char* title;
        double value;
    };
    static constexpr std::array<Speed, 4> kSpeeds{
        {{"Slow", 0.5}, {"Normal", 1.0}, {"Fast", 1.6}, {"Fastest", 2.5}}};

    struct Services {
        ControlEngine& engine;
        // The user's folder of device descriptions; empty: no description counts as editable.
        std::string devicesFolder = {};
        // Opens the settings window on a page; none: "Edit Controls…" does nothing.
        std::function<void(const std::optional<SettingsPage>&)> show = {};
        SettingsContext::Sharing sharing = {};
        // Moves a file to the Trash: none when it was moved, else why not.
        std::function<std::optional<std::string>(const std::string& path)> moveToTrash = {};
        // Shows a file selected in the file manager.
        std::function<void(const std::string& path)> revealFile = {};
    };

    // The page's own state: "Use the Built-In One" moved the user's description away, or the
    // last try failed. It lives as long as the page.
    struct BuiltInChoice {
        bool chosen = false;
        std::optional<std::string> failure;
    };

    // A pop-up menu of speeds: its title (the chosen speed, or the stored factor when it is
    // none of them) and its four entries, the chosen one ticked.
    struct SpeedMenu {
        std::string title;
        std::vector<MenuEntry> entries;
        bool operator==(const SpeedMenu&) const = default;
    };

    struct Shown {
        bool isTwister = false;
        std::string deviceName;
        SettingsStatus status;
        // While the user's own description replaces the built-in one.
        std::optional<std::string> ownDescriptionNote;
        std::optional<std::string> trashNote;
        std::optional<std::string> trashFailure;
        bool canEditControls = false;
        bool showsLPD8 = false;
        bool canExportController = false;
        std::optional<std::string> pairingName;
        bool isPaired = false;
        std::optional<SpeedMenu> knobSpeed;  // only with endless knobs
        SpeedMenu wheelSpeed;
        std::string speedFooter;
        bool operator==(const Shown&) const = default;
    };

    explicit ControllerPageModel(Services services);

    Shown shown() const;
    // The configuration and the connection; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    ControlEngine& engine() const { return services_.engine; }
    const BuiltInChoice& builtIn() const { return builtIn_; }

    // Moves the user's description to the Trash. Once it was moved, a later failure (the file
    // is gone) changes nothing.
    void useBuiltIn();
    void showFile();
    void editControls();
    void exportController();
    void exportSetup();
    void importFile();
    void setPaired(bool paired);

    // The note about the user's description file at `path`.
    static std::string ownDescriptionNote(const std::string& path);

  private:
    SpeedMenu speedMenu(double current, double AppConfig::*field) const;
    bool isDescribed() const;
    bool canEditControls() const;

    Services services_;
    BuiltInChoice builtIn_;
};

}  // namespace veldrin
