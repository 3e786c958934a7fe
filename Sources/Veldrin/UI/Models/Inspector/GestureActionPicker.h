#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

class ControlEngine;

// The gesture of a control that a picker edits.
enum class GestureField {
    pressAction,
    longPress,
    doublePress,
};

// The menu of what a press, a long press or a double press does: entries in titled sections
// (steps, anything, the UA Console channel's switches, levels, scenes, setups), the one that
// shows as chosen, and the row that edits the chosen action's payload.
class GestureActionPicker {
  public:
    // Step amounts of the "Turn Up / Down" entries, in 0…1 units.
    static constexpr std::array<double, 4> steps{0.01, 0.02, 0.05, 0.1};

    GestureActionPicker(const ControlEngine& engine, std::string title, GestureAction action,
                        EncoderMapping mapping, const UAChannel* channel, std::string noneLabel,
                        bool stepsFirst);

    struct Entry {
        bool isHeader = false;  // a section's title, not choosable
        std::string title;
        GestureAction value;
        bool isSelected = false;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries() const;
    // The chosen entry's title; none when no entry carries the stored action.
    std::optional<std::string> selectedTitle() const;

    // What choosing `entry` does: the action to write (none: nothing is written), and whether
    // the app panel then opens.
    struct Choice {
        std::optional<GestureAction> write;
        bool opensAppPanel = false;
    };
    Choice choose(const Entry& entry) const;

    // The payload row under the menu.
    enum class Payload { none, shortcut, keys, app };
    Payload payload() const;
    std::string payloadLabel() const;
    // The key recorder's id of the Keys row: layer id, ".", title.
    std::string keyFieldID() const;

    // The knob's present position as a level in hundredths.
    static double currentLevel(std::uint8_t value);
    // A level as a whole percent, rounded half away from zero.
    static std::string percent(double level);

    static GestureAction read(const EncoderMapping& mapping, GestureField field);
    static void write(ControlEngine& engine, std::int64_t id, GestureField field,
                      const GestureAction& action);
    static void write(EncoderMapping& mapping, GestureField field, const GestureAction& action);
    // The app the panel chose, into the action of the control captured when the panel opened.
    static void writeChosenApp(ControlEngine& engine, std::int64_t id, GestureField field,
                               const std::string& bundleIdentifier);

  private:
    void addSteps(std::vector<Entry>& entries) const;
    void addConsole(std::vector<Entry>& entries) const;
    void addLevels(std::vector<Entry>& entries) const;
    void addScenesAndSetups(std::vector<Entry>& entries) const;
    bool isSelected(const GestureAction& value) const;

    const ControlEngine& engine_;
    std::string title_;
    GestureAction action_;
    EncoderMapping mapping_;
    const UAChannel* channel_;
    std::string noneLabel_;
    bool stepsFirst_;
};

}  // namespace veldrin
