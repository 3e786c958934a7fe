#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Veldrin/UI/Models/Dashboard/AutoMapKind.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

class AutoMapSources;
class ControlEngine;
class PanelState;
struct HueLightMapping;
struct UAChannelMapping;

// The Auto Map popover: fills one bank of a controller in one go with UA Console channels, OBS
// scenes, Hue lights, the selected Live device's pages or Logic's Smart Controls. A kind picker
// chooses the page (the window's `PanelState::autoMap`); each page lists what its source offers
// with a check box per item (kept in the window's mapper models), tells how much the bank takes
// and maps it with one call of the engine's Auto Map, one undoable change. A source that offers
// nothing says so and leads to its settings page. Everything shown comes from `page()`.
class AutoMapModel {
  public:
    struct Objects {
        ControlEngine& engine;
        PanelState& panel;
        const AutoMapSources& sources;
        // What Live has selected ("<track> · <device>", empty when nothing is); none while the
        // Live link is not connected.
        std::function<std::optional<std::string>()> liveDevice = {};
        // Opens the settings window on a page; none: "Open Settings…" does nothing.
        std::function<void(const SettingsPage&)> openSettings = {};
    };

    // One thing a source offers: its id (UA channel path, OBS scene name, Hue resource id),
    // the name shown (as the source gives it) and a detail in the secondary style.
    struct Item {
        std::string id;
        std::string title;
        std::string detail;
        bool isChecked = false;
        bool operator==(const Item&) const = default;
    };

    struct ControlChoice {
        HueControl control = HueControl::brightness;
        std::string title;
        bool isChecked = false;
        bool operator==(const ControlChoice&) const = default;
    };

    struct Page {
        AutoMapKind kind = AutoMapKind::uaConsole;
        std::string explanation;
        // A line about the source's state (Live: what it has selected).
        std::string note;
        // "<name> isn't connected." and the settings page "Open Settings…" opens; the page
        // then offers nothing to map.
        std::optional<std::string> unavailable;
        std::optional<SettingsPage> settingsPage;
        std::vector<Item> items;
        std::vector<ControlChoice> hueControls;  // the Hue page only
        std::string preview;                     // how much the bank takes
        std::string mapTitle;                    // "Map to “<bank name>”"
        bool canMap = false;
        bool operator==(const Page&) const = default;
    };

    static constexpr const char* kOpenSettings = "Open Settings…";
    static constexpr const char* kNothingChosen = "Nothing chosen.";
    static constexpr const char* kNoFreeControl = "No free control on this bank.";
    static constexpr int kSmartControls = 8;

    // The popover of a dashboard showing `shownBank`; it fills that bank unless the window
    // asked for another (`PanelState::autoMapBank`).
    AutoMapModel(Objects objects, int shownBank);

    // The picker's choices, in `AutoMapKind` order, with their labels.
    static std::vector<std::pair<AutoMapKind, std::string>> kinds();
    // The page shown: the window's open kind (UA Console when none is open).
    AutoMapKind kind() const;
    void choose(AutoMapKind kind);
    int bank() const;

    Page page() const;

    // Checks or unchecks one item of the shown page (Hue: chooses a resource; UA Console and
    // OBS: stops or starts leaving it out).
    void setChecked(const std::string& id, bool checked);
    // The Hue page's controls each resource gets.
    void setHueControl(HueControl control, bool checked);

    // Maps the shown page's choice onto the bank and closes the popover; gives the layer ids
    // written (none when there was nothing to map, and the popover then stays).
    std::vector<std::int64_t> map();
    // "Open Settings…": the source's settings page; the popover closes.
    void openSettings();

    // What the Hue page and the UA Console page would ask the engine for.
    UAChannelMapping uaRequest() const;
    HueLightMapping hueRequest() const;
    std::vector<std::string> obsScenes() const;

  private:
    Page uaPage() const;
    Page obsPage() const;
    Page huePage() const;
    Page livePage() const;
    Page smartControlsPage() const;
    std::vector<HueControl> hueControls() const;
    static Page unavailablePage(AutoMapKind kind, const std::string& name, ControlPage settings);

    Objects o_;
    int shownBank_;
};

}  // namespace veldrin
