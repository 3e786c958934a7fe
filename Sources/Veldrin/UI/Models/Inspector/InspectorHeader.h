#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"
#include "Veldrin/UI/Models/Common/LEDRingView.h"

namespace veldrin {

class ControlEngine;
class KnobInspector;
class KnobSelection;
class LabelSources;

// The inspector's top row: the control drawn as the knob grid draws it, its name (typed in
// place, with the automatic name as the prompt), where it is and what it reads, the switch
// between its main layer and its Shift layer, and the button that hides the inspector.
class InspectorHeader {
  public:
    static constexpr double kPreviewSize = 48;
    static constexpr double kDimmedOpacity = 0.35;
    static constexpr double kShiftButtonSize = 24;
    static constexpr double kShiftSymbolSize = 14;
    static constexpr double kShiftDotSize = 5;
    // The dot sits in the button's top trailing corner, 2 in and 3 down.
    static constexpr double kShiftDotInset = 2;
    static constexpr double kShiftDotDrop = 3;
    static constexpr double kNameMinimumWidth = 30;
    static constexpr const char* kCloseSymbol = "xmark.circle.fill";
    static constexpr const char* kCloseHelp = "Hide knob settings";
    static constexpr const char* kShiftBadge = "Shift layer";
    static constexpr const char* kShiftBadgeSymbol = "shift.fill";

    InspectorHeader(const KnobInspector& inspector, const LabelSources& labels);

    // The ring preview and the opacity it is drawn at (faint for a free control).
    struct Preview {
        LEDRingView view;
        double opacity = 1;
    };
    Preview preview() const;
    // The preview's switch LED: the knob card's rule, so both show the same.
    std::optional<bool> switchLEDState() const;

    // The name shown while the control has none of its own.
    std::string namePrompt() const;
    struct NameField {
        std::string name;    // the field's text
        std::string prompt;  // shown while the name is empty
        // The prompt in the primary colour (an assigned, unlocked control), else secondary.
        bool isEmphasized = false;
        std::string help;
    };
    NameField nameField() const;

    // "Bank 1 · Knob 1 · 50% · on": where the control is, then what it reads.
    std::string subtitle() const;
    // The "Shift layer" badge before the subtitle: the Shift layer is edited.
    bool showsShiftBadge() const;

    struct ShiftButton {
        std::string symbol;  // "shift.fill" while the Shift layer is edited, else "shift"
        DrawColor color;
        bool showsDot = false;  // the control has a Shift layer not being edited
        std::string help;
        std::string accessibilityLabel;
        bool operator==(const ShiftButton&) const = default;
    };
    // None for a locked control: it has no Shift layer.
    std::optional<ShiftButton> shiftButton() const;

    // Writes what is typed, as typed, into the name of layer `id`; an empty name gives the
    // control its automatic name back.
    static void setName(ControlEngine& engine, std::int64_t id, const std::string& name);
    // The Shift button: the other layer of the control.
    static void toggleShift(KnobSelection& selection);

  private:
    bool hasShiftLayer() const;

    const KnobInspector& inspector_;
    const LabelSources& labels_;
};

}  // namespace veldrin
