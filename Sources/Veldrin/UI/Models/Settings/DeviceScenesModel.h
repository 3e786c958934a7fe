#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;

// The Scenes page's section for one controller: its scenes, newest first, with the one last
// used marked; a new scene from all banks; and, per scene, restoring, updating, renaming and
// deleting it, the banks it covers and whether restoring also sets the targets. Every change
// goes to the engine by the scene's id, so a scene gone meanwhile is left alone.
class DeviceScenesModel {
  public:
    static constexpr int kChips = 4;
    static constexpr const char* kNewScene = "New Scene from All Banks";
    static constexpr const char* kNoScenes = "No scenes yet.";
    static constexpr const char* kFooter =
        "A scene saves the knobs in the banks you choose: their LED rings, and the on/off state "
        "of assigned knobs. Restoring always repaints the rings and each knob's position on the "
        "controller. Each controller has its own scenes: these are the ones for the device the "
        "window shows. With Recall on, it also sets what the knobs control to the saved values "
        "(Hue lights, volumes, mute, shortcut and command turn values; keyboard knobs are "
        "skipped). Turn Recall off for a plain LED snapshot, e.g. to repaint the rings after the "
        "Midi Fighter Utility resets them. Unassigned and locked knobs only ever get their rings "
        "back; other apps don't receive anything.";
    static constexpr const char* kLastUsed = "Last used";
    static constexpr const char* kNameLabel = "Name";
    static constexpr const char* kNamePlaceholder = "Scene name";
    static constexpr const char* kNameHelp = "Click to rename";
    static constexpr const char* kRestore = "Restore";
    static constexpr const char* kUpdate = "Update";
    static constexpr const char* kUpdateHelp = "Save the knobs' current values into this scene";
    static constexpr const char* kDeleteHelp = "Delete this scene";
    static constexpr const char* kBanks = "Banks";
    static constexpr const char* kRecall = "Recall";
    static constexpr const char* kRecallHelp =
        "Also set what the knobs control (lights, volumes…) when restoring";

    // The banks a scene covers; none: all of them.
    using Banks = std::optional<std::set<std::int64_t>>;
    // A scene's date (seconds since 2001-01-01) as the summary shows it.
    using DateText = std::function<std::string(double takenAt)>;

    struct Chip {
        int bank = 0;
        std::string name;  // the bank's name, trimmed, or "Bank <n>"
        bool isIncluded = false;
        std::string help;
        bool operator==(const Chip&) const = default;
    };

    struct Row {
        Uuid id;
        std::string name;
        bool isCurrent = false;
        std::string summary;      // "<n> knobs · saved <date>"
        std::string deleteLabel;  // "Delete <name>"
        std::array<Chip, kChips> chips;
        bool recallsTargets = false;
        bool operator==(const Row&) const = default;
    };

    // `showsDevice`: the title names the controller (more than one is available).
    DeviceScenesModel(ControlEngine& engine, bool showsDevice, DateText dateText);

    ControlEngine& engine() const { return engine_; }
    // "Scenes", or "<short name> Scenes".
    std::string title() const;
    std::vector<Row> rows() const;
    // The scenes, the current one and the bank names; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    // Captures all banks into a new scene, named "Scene <n>", with Recall on; it becomes the
    // current scene.
    void newScene();
    void restore(const Uuid& id);
    void update(const Uuid& id);
    void remove(const Uuid& id);
    // Stores the text as it stands, an empty one included.
    void rename(const Uuid& id, const std::string& name);
    void toggleBank(const Uuid& id, int bank);
    void setRecallsTargets(const Uuid& id, bool recalls);

    // The page names the controller once more than one controller is available.
    static bool showsDevice(const DeviceManager& devices);
    // The banks after pressing `bank`'s chip: it goes in or out; none of them or all four
    // mean all banks.
    static Banks toggled(const Banks& banks, int bank);
    // The date in the abbreviated date and shortened time styles of `locale` (ICU id; empty:
    // the user's) in `zone` (empty: the system's).
    static std::string dateText(double takenAt, const std::string& locale = {},
                                const std::string& zone = {});

  private:
    ControlEngine& engine_;
    bool showsDevice_;
    DateText dateText_;
};

}  // namespace veldrin
