#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Dashboard/DashboardMenuCallbacks.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class FaceZoom;
class LoginItem;
class PanelState;
class Updater;

// The "More" menu of the dashboard's header: undo and redo, settings, Auto Map, the cheat
// sheet, clearing the shown bank, LED resync and test, the face's size, keeping a controller
// window on top, a MIDI rescan, the diagnostic report, knob and wheel speeds, the MIDI log,
// launch at login, About, the update check and Quit. Everything it shows comes from `shown`, a
// snapshot of plain values; only the actions reach the live objects. Two menus are equal when
// their bank and snapshot are.
class MoreMenu {
  public:
    // The objects the actions call. `updater` may be null (no updater: no update check).
    struct Objects {
        ControlEngine& engine;
        DeviceManager& devices;
        PanelState& panel;
        LoginItem& loginItem;
        FaceZoom& faceZoom;
        const Updater* updater = nullptr;
    };

    struct Shown {
        std::string undoTitle;
        bool canUndo = false;
        std::string redoTitle;
        bool canRedo = false;
        std::string bankName;
        bool ledTest = false;
        bool hasFace = false;
        std::string shortName;
        bool isDeviceWindow = false;
        bool keepsOnTop = false;
        bool hasEndlessKnobs = false;
        double knobSpeed = 1.0;
        double wheelSpeed = 1.0;
        bool isLoggingMIDI = false;
        bool launchAtLogin = false;
        // None without an updater; else whether a check can start now.
        std::optional<bool> canCheckForUpdates;
        bool operator==(const Shown&) const = default;
    };

    struct Speed {
        const char* label;
        double value;
    };
    // The choices of both speed pickers, in order.
    static constexpr std::array<Speed, 4> kSpeeds{
        {{"Slow", 0.5}, {"Normal", 1.0}, {"Fast", 1.6}, {"Fastest", 2.5}}};

    static constexpr const char* kToolTip = "More";
    static constexpr const char* kLogFailed = "Couldn't start the MIDI log";

    // The menu of a dashboard whose window selected `selectedBank`; the menu acts on that bank
    // brought within the controller's banks.
    MoreMenu(Objects objects, std::int64_t selectedBank, DashboardMenuCallbacks callbacks);
    // The same with a snapshot taken elsewhere (the one `snapshot` gives, or a chosen one).
    MoreMenu(Objects objects, std::int64_t selectedBank, Shown shown,
             DashboardMenuCallbacks callbacks);

    // The snapshot the menu shows, read from the objects for `bank`.
    static Shown snapshot(const Objects& objects, std::int64_t bank);

    std::int64_t bank() const { return bank_; }
    const Shown& shown() const { return shown_; }

    std::vector<MenuEntry> entries() const;

    friend bool operator==(const MoreMenu& a, const MoreMenu& b) {
        return a.bank_ == b.bank_ && a.shown_ == b.shown_;
    }

  private:
    MenuEntry speedPicker(const char* title, double shownSpeed, bool isKnobSpeed) const;
    MenuEntry sizeMenu() const;
    MenuEntry midiLogToggle() const;

    Objects objects_;
    DashboardMenuCallbacks callbacks_;
    std::int64_t bank_;
    Shown shown_;
};

}  // namespace veldrin
