#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Veldrin/UI/Models/Settings/ControlPage.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class KeyValueStore;

// A target family's page: its header (icon, title, tag, description), one switch per kind
// saying whether the knobs' Controls menu offers it (kept in "targets.hidden"), and the
// controls on every controller and both layers that use the family's kinds now. The list is
// worked out when the page is shown and again at every configuration change while it is.
class ControlSettingsModel {
  public:
    static constexpr std::size_t kListedUses = 40;
    static constexpr const char* kUsesHeader = "Knobs using it";
    static constexpr const char* kExperimentalFooter =
        "Experimental: it works in testing but hasn't had much real use yet, so tell us how it "
        "goes. ";
    static constexpr const char* kHidingFooter =
        "Controls you don't use can be left out of the knobs' Controls menu. A knob already "
        "using one keeps working.";

    struct Switch {
        TargetKind kind = TargetKind::none;
        std::string label;
        bool isOn = true;
        bool operator==(const Switch&) const = default;
    };

    // One control using the family: `id` tells the lines apart, `text` is the line shown.
    struct Use {
        std::string id;
        std::string text;
        bool operator==(const Use&) const = default;
    };

    // `devices` may be null (no controllers): nothing uses the family then.
    ControlSettingsModel(ControlPage page, KeyValueStore& defaults, const DeviceManager* devices);
    ControlSettingsModel(const ControlSettingsModel&) = delete;
    ControlSettingsModel& operator=(const ControlSettingsModel&) = delete;

    ControlPage page() const { return page_; }
    std::string title() const { return ControlPages::title(page_); }
    std::string blurb() const { return ControlPages::blurb(page_); }
    std::string_view icon() const { return ControlPages::icon(page_); }
    std::optional<std::string_view> tag() const { return ControlPages::tag(page_); }
    std::string footer() const;
    // Pages with sections of their own (all but Shortcuts, Commands and Wheels).
    static bool hasOwnSections(ControlPage page);

    // Follow "targets.hidden" as it changes, from here or from elsewhere.
    const Published<std::vector<Switch>>& switches() const { return switches_; }
    bool shown(TargetKind kind) const;
    void setShown(TargetKind kind, bool shown);

    // The page is on screen: the uses are worked out now and at every configuration change
    // until it goes.
    void appeared();
    void disappeared();
    const Published<std::vector<Use>>& uses() const { return uses_; }
    // The first `kListedUses` of them, which the page lists.
    std::vector<Use> listedUses() const;
    // The line shown while nothing uses the family.
    std::string noUsesText() const;

    // Every unlocked control of `engines` (in order, layer ids 0–511) whose kind is one of
    // `page`'s.
    static std::vector<Use> uses(ControlPage page, const std::vector<ControlEngine*>& engines);

  private:
    std::optional<std::string> hiddenValue() const;
    void readSwitches();
    void readUses();
    void followConfigurations();

    ControlPage page_;
    KeyValueStore& defaults_;
    const DeviceManager* devices_;
    Published<std::vector<Switch>> switches_;
    Published<std::vector<Use>> uses_;
    Connection hiddenWatch_;
    Connection enginesWatch_;
    std::vector<Connection> configWatches_;
};

}  // namespace veldrin
