#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/InspectorSources.h"
#include "VeldrinCore/Model/GestureAction.h"

namespace veldrin {

class ControlEngine;

// One item of a custom wheel in the inspector: its number and kind, the editor of what it
// does, and the buttons that move it one place earlier or remove it. Every edit writes the
// whole item list of the mapping at layer `id` as one configuration change.
class WheelItemRow {
  public:
    WheelItemRow(const ControlEngine& engine, std::int64_t id, int index);

    // The action at `index`; none when the index is outside the list.
    GestureAction item() const;
    std::string kindName() const;
    // "1. App".
    std::string label() const;
    bool canMoveUp() const { return index_ > 0; }

    // The editor the item's case gets.
    enum class Detail { none, scene, setup, shortcut, keys, app, command, output, obsScene, shift };
    Detail detail() const;
    // The key recorder's id of a Keys item: layer id, ".wheel.", index.
    std::string keyFieldID() const;

    // A picker of the detail: entries shown by name, standing for an identifier or a name.
    struct Choice {
        std::string title;
        std::string value;  // a UUID's text, an output's UID or an OBS scene's name
        bool isCurrent = false;
        bool operator==(const Choice&) const = default;
    };
    // Scenes, setups and outputs as pickers; OBS scenes as a picker once OBS lists scenes, and
    // as a text field (none) while it lists none.
    std::optional<std::vector<Choice>> choices(const InspectorSources& sources) const;
    // "Turns Shift on or off" for a Shift item.
    static constexpr const char* kShiftText = "Turns Shift on or off";

    // Writes the chosen entry of `choices`, or a typed text, as the item's new payload.
    void choose(ControlEngine& engine, const std::string& value) const;
    void set(ControlEngine& engine, const GestureAction& action) const;
    void moveUp(ControlEngine& engine) const;
    void remove(ControlEngine& engine) const;

  private:
    const ControlEngine& engine_;
    std::int64_t id_;
    int index_;
};

// The menu that appends an item to a custom wheel, up to the wheel's limit of 7.
class AddWheelItemMenu {
  public:
    static constexpr const char* kTitle = "Add Item";

    enum class Entry {
        openApp,
        runShortcut,
        runCommand,
        pressKeys,
        audioOutput,
        recallScene,
        switchSetup,
        toggleShift,
        obsScene,
    };
    static std::vector<Entry> entries();
    static std::string title(Entry entry);

    static bool isEnabled(std::size_t count);
    static std::string help(std::size_t count);

    // The item an entry appends (the app entry appends only once the panel chose an app);
    // `freshID` names no scene, for a scene item still to be chosen.
    static std::optional<GestureAction> item(Entry entry, const ControlEngine& engine,
                                             const InspectorSources& sources, Uuid freshID);
    // Appends `action` to the wheel of layer `id` unless the wheel is full by now.
    static void append(ControlEngine& engine, std::int64_t id, const GestureAction& action);
};

}  // namespace veldrin
