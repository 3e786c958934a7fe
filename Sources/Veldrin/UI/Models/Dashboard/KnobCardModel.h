#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"
#include "Veldrin/UI/Models/Dashboard/KnobCardInputs.h"
#include "Veldrin/UI/Models/Inspector/TargetMenu.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/TargetStatus.h"

namespace veldrin {

class ControlEngine;
class KeyValueStore;
class KnobClipboard;

// The frame, texts, marks and commands of one control's card on one layer (a grid card, a
// face control or the info bar under a face). Built from the card's inputs; the edits it makes
// go to the engine's configuration, each as one change (one undo step).
class KnobCardModel {
  public:
    // What the grid knows of the card beyond the control's state.
    struct Context {
        bool isSelected = false;
        bool canPress = true;
        std::string controlName;  // the layout's name of the control; may be empty
        bool isInfoBar = false;
        bool operator==(const Context&) const = default;
    };

    KnobCardModel(KnobCardInputs inputs, Context context)
        : in_(std::move(inputs)), context_(std::move(context)) {}
    const KnobCardInputs& inputs() const { return in_; }
    bool operator==(const KnobCardModel&) const = default;
    const EncoderMapping& mapping() const { return in_.mapping; }

    // --- Texts shared with the grid ---

    // "No Shift layer" for an unused Shift-layer mapping, else the user's name, else
    // "Reserved" for a locked control, else the automatic label.
    static std::string displayedLabel(const EncoderMapping& mapping,
                                      const std::string& automaticLabel);
    // The clash of an assigned or locked mapping with the first of `conflicts`.
    static std::optional<TargetStatus> conflictWarning(
        const EncoderMapping& mapping, const std::vector<EncoderMapping>& conflicts);
    // "Bank 1, knob 6" for layer id 261 (the Shift layer names the main layer's numbers).
    static std::string accessibilityLabel(std::int64_t id);
    // Whether a mapping of a kind that needs settings has them.
    static bool isConfigured(const EncoderMapping& mapping);
    // A value 0…127 as a whole percentage, rounded half away from zero.
    static int percent(std::uint8_t value);

    // --- Frame ---

    struct Frame {
        double width = 0;   // 0 for a face control or an info bar: its size comes from outside
        double height = 0;  // 94, or 158 with a screen; 32 for an info bar
        double cornerRadius = 9;
        std::optional<DrawColor> fill;  // none on the face
        // The inner border of a grid card or info bar; a face control's outline when
        // selected or touched (drawn 3 outside its frame).
        std::optional<DrawColor> border;
        double borderWidth = 1;
    };
    Frame frame() const;
    // The frame as it stands with the touch emphasis on or off, whatever the inputs say: the
    // grid blends the two while the touch border fades.
    Frame frame(bool touched) const;
    // Seconds the emphasis takes to follow a touch: quick on, slow off.
    static double touchAnimation(bool touched) { return touched ? 0.05 : 0.5; }

    // --- Label row ---

    bool isEmphasized() const;
    struct LabelRow {
        std::optional<std::string> icon;  // a knob icon string: the control's own or its kind's
        // The icon stands in its muted variant: a symbol (not an application's icon) of a
        // control that counts as muted now.
        bool isMuted = false;
        std::string text;
        bool showsChevron = false;
        bool isEmphasized = false;  // caption medium in the primary colour, else secondary
    };
    LabelRow labelRow() const;

    // --- Controls menu ---

    // The Controls menu where the card names its control; `defaults` is read for
    // "showInDevelopment", `hiddenValue` is the stored "targets.hidden".
    TargetMenu targetMenu(const KeyValueStore& defaults,
                          const std::optional<std::string>& hiddenValue) const;

    // --- Corner icon ---

    enum class Command { edit, copy, paste, unassign, lock, unlock, removeShiftLayer };
    struct CornerIcon {
        std::string symbol;
        DrawColor color;
        bool isCaption2 = true;  // the locks; the problem mark is caption size
        std::string tooltip;
        std::optional<std::string> accessibilityLabel;
        Command command = Command::edit;
        bool operator==(const CornerIcon&) const = default;
    };
    // `isHovered`: the window's hovered card holds this mapping's id.
    std::optional<CornerIcon> cornerIcon(bool isHovered) const;

    // --- Info bar ---

    struct InfoBar {
        std::string name;  // control name, else the number tag, else empty
        bool showsShiftMark = false;
        std::optional<std::string> valueText;
    };
    InfoBar infoBar() const;

    // --- Accessibility ---

    std::string accessibilityValue() const;
    struct AccessibilityAction {
        std::string name;
        std::optional<Command> command;  // none: the action does nothing now
    };
    std::vector<AccessibilityAction> accessibilityActions(const KnobClipboard& clipboard) const;

    // --- Context menu ---

    struct MenuEntry {
        enum class Type { action, iconSubmenu, colorSubmenu, separator };
        Type type = Type::action;
        std::string title;
        bool isEnabled = true;
        bool isDestructive = false;
        std::optional<Command> command;
        bool operator==(const MenuEntry&) const = default;
    };
    std::vector<MenuEntry> contextMenu(const KnobClipboard& clipboard) const;

    // --- Edits, each one configuration change ---

    // Runs `command` on layer id `id`: the edit command runs `onEdit`; copy fills the
    // clipboard; the others write the mapping read from the engine now. A command that does
    // not apply to the mapping's state now changes nothing.
    static void perform(Command command, ControlEngine& engine, std::int64_t id,
                        KnobClipboard& clipboard, const std::function<void()>& onEdit);
    static void setIcon(ControlEngine& engine, std::int64_t id, std::optional<std::string> icon);
    static void setOffColor(ControlEngine& engine, std::int64_t id,
                            std::optional<std::int64_t> color);

  private:
    std::optional<TargetStatus> problem() const;

    KnobCardInputs in_;
    Context context_;
};

// The card's reaction when its mapping's target kind changes: reloading the Shortcuts list for
// a new shortcut control, and opening the settings (with the inspector flagged) of a control
// that has just been given a target still missing its settings.
class TargetChangeWatcher {
  public:
    struct Reactions {
        std::function<void()> reloadShortcuts;
        std::function<void()> onEdit;
        std::function<void(int)> flagAttention;
    };

    // Called with the mapping each time the card is drawn; the first call only records.
    void update(const EncoderMapping& mapping, const Reactions& reactions);

  private:
    struct TargetChange {
        std::int64_t id = 0;
        TargetKind kind = TargetKind::none;
        bool operator==(const TargetChange&) const = default;
    };
    std::optional<TargetChange> last_;
};

}  // namespace veldrin
