#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/DeviceSetup.h"

namespace veldrin {

class ControlEngine;
class Workspace;

// The setups section of a controller page: one row per setup of the engine in the engine's
// order (its name, whether it is in use, the banks it changes and the application it follows),
// and the field and button that save the current controls as a new setup. Every action goes
// straight to the engine, which stores the setups; the only state of its own is the text typed
// as the next setup's name.
class SetupsModel {
  public:
    static constexpr const char* kTitle = "Setups";
    static constexpr const char* kNewSetupLabel = "New setup";
    static constexpr const char* kFirstName = "Standard Setup";
    static constexpr const char* kSaveFirst = "Save as a Setup";
    static constexpr const char* kSaveAnother = "Save as a New Setup";
    static constexpr const char* kInUse = "In use";
    static constexpr const char* kSwitch = "Switch";
    static constexpr const char* kAllBanksTitle = "All banks";
    static constexpr const char* kAllBanksItem = "All Banks";
    static constexpr const char* kNoBanks = "No banks";
    static constexpr const char* kOnlyWhenChosen = "Only when chosen";
    static constexpr const char* kBanksHelp =
        "The banks this setup changes; switching to it leaves the others as they are";
    static constexpr const char* kAppHelp =
        "Used by itself while the app runs, and the one before comes back when it quits";
    static constexpr const char* kFooter =
        "A setup is what every control does (Shift layers and bank names too). Save the current "
        "one, change the controls for another use (Ableton Live, say) and save that as a new "
        "setup; switching keeps each setup's changes. A setup can cover only some banks, and be "
        "used by itself while an app runs. Scenes work within whichever setup is in use; a "
        "control's press can also switch setups.";

    // An application a setup can follow: its identifier and the name shown.
    struct AppChoice {
        std::string id;
        std::string name;
        bool operator==(const AppChoice&) const = default;
    };

    struct Row {
        Uuid id;
        std::string name;
        bool isActive = false;
        std::string banksText;
        std::vector<MenuEntry> banksMenu;
        std::string appText;
        std::vector<MenuEntry> appMenu;
        std::string deleteTitle;  // the menu item "Delete “<name>”"
        bool operator==(const Row&) const = default;
    };

    struct Shown {
        std::vector<Row> rows;
        std::string placeholder;
        std::string saveTitle;
        bool operator==(const Shown&) const = default;
    };

    // `workspace` lists the running applications; none: only the fixed choices are offered.
    SetupsModel(ControlEngine& engine, const Workspace* workspace);

    Shown shown() const;
    // The setups, the one in use and the configuration (bank names); the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    const std::string& newName() const { return newName_; }
    void setNewName(std::string text) { newName_ = std::move(text); }
    // Saves the current controls as a new setup named after `newName` (spaces and tabs
    // trimmed), or the default name when that is blank; the field is emptied.
    void save();

    // The row's actions, by setup id; an id no setup has does nothing.
    void rename(const Uuid& id, const std::string& text);
    void switchTo(const Uuid& id);
    void remove(const Uuid& id);
    void coverAllBanks(const Uuid& id);
    // Takes the bank in or out; no bank left means every bank.
    void toggle(const Uuid& id, std::int64_t bank);
    void follow(const Uuid& id, std::optional<std::string> app);

    // The applications the app menu offers: the three fixed ones, then the running ones (this
    // program and the fixed ones left out) in name order.
    std::vector<AppChoice> apps() const;
    // The name of the application with this identifier: as listed, else as the desktop names
    // it, else the identifier itself.
    std::string name(const std::string& app) const;
    // "All banks", the covered banks' names, or "No banks".
    std::string banksText(const DeviceSetup& setup) const;

    // The fixed choices, with their identifiers on this system.
    static std::vector<AppChoice> fixedApps();
    // The name a new setup gets when none is typed.
    std::string defaultName() const;

  private:
    Row row(const DeviceSetup& setup, const std::vector<AppChoice>& apps) const;
    static void toggle(ControlEngine& engine, const Uuid& id, std::int64_t bank);

    ControlEngine& engine_;
    const Workspace* workspace_;
    std::string newName_;
};

}  // namespace veldrin
