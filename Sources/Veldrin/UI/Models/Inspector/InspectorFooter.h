#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veldrin {

class ControlEngine;
class KnobClipboard;
class KnobInspector;

// The row of buttons under the inspector's form: copy this layer's setup to the app's knob
// clipboard, paste a copied setup onto it, and one more button by the layer's state (unlock,
// lock, unassign or remove the Shift layer). Every action is immediate.
class InspectorFooter {
  public:
    static constexpr double kSpacing = 6;

    InspectorFooter(const KnobInspector& inspector, const KnobClipboard& clipboard);

    struct Button {
        std::string title;
        bool isEnabled = true;
        std::string tooltip;  // empty for none
        bool isDestructive = false;
        bool operator==(const Button&) const = default;
    };
    Button copyButton() const;
    Button pasteButton() const;

    enum class Action { unlock, lock, unassign, removeShiftLayer };
    struct Trailing {
        Action action;
        Button button;
        bool operator==(const Trailing&) const = default;
    };
    // At most one button after the flexible space.
    std::optional<Trailing> trailing() const;

    // Copies the mapping of layer `id` as the inspector shows it, naming its controller.
    static void copy(const ControlEngine& engine, std::int64_t id, KnobClipboard& clipboard);
    // Replaces the mapping of layer `id` with the copied settings (keeping its id, MIDI
    // numbers, lock and name); the clipboard keeps its copy. Nothing while the control is
    // locked or when the copy is this very mapping.
    static void paste(ControlEngine& engine, std::int64_t id, const KnobClipboard& clipboard);
    // Runs the trailing button's action on the mapping of layer `id` as it is now; an action
    // that no longer fits it changes nothing.
    static void perform(Action action, ControlEngine& engine, std::int64_t id);

  private:
    const KnobInspector& inspector_;
    const KnobClipboard& clipboard_;
};

}  // namespace veldrin
