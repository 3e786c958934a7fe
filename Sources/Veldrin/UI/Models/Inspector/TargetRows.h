#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/CapturedField.h"
#include "Veldrin/UI/Models/Inspector/InspectorSources.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;
class KnobInspector;

// The mapping field a target row edits.
enum class TargetField {
    none,
    keyTurnRight,
    keyTurnLeft,
    keyPush,
    keyStep,
    parameter,
    turnShortcut,
    statusShortcut,
    statusInterval,
    shiftHolds,
    uaTurn,
    uaPush,
    hueControl,
    wheelSource,
    wheelChoosesOnPause,
};

// One entry of a row's picker; `value` is what choosing it stores (seconds, a flag as 0 or 1,
// or an enumeration's place in its case order).
struct RowChoice {
    std::string title;
    double value = 0;
    bool isCurrent = false;
    bool operator==(const RowChoice&) const = default;
};

// One row under the Controls menu.
struct TargetRow {
    enum class Control {
        keys,          // a key-combination field
        sensitivity,   // a text with a stepper
        shortcut,      // the shortcut chooser
        command,       // a command field
        picker,        // a pop-up of `options`
        toggle,        // a switch showing `isOn`
        caption,       // a caption note (`text`)
        uaChannel,     // the UA Console channel chooser
        uaControl,     // a UA Console control picker, offered the channel's turn or push options
        uaLearn,       // learning from UAD Console
        hueResource,   // the Hue light, room or zone chooser
        wheelItem,     // one item of the user's own wheel (`index`)
        addWheelItem,  // the menu that appends an item
        appControls,   // the rows of the app's own actions
        handOff,       // another family's rows for `kind`
    };

    Control control = Control::caption;
    TargetField field = TargetField::none;
    std::string label;
    std::string help;
    std::string placeholder;
    bool allowsNone = false;
    bool hasAttention = false;
    std::string keyFieldID;  // the key recorder's id of a key field
    std::string text;        // the sensitivity text or the caption
    std::int64_t value = 0;  // the stepper's value
    std::vector<RowChoice> options;
    bool isOn = false;
    int index = 0;
    TargetKind kind = TargetKind::none;

    bool operator==(const TargetRow&) const = default;
};

// The rows under the inspector's Controls menu: the options of the edited mapping's target
// kind, judged afresh from the mapping, what its physical control can do and what the outside
// catalogues list now. Every write edits exactly one field of the mapping.
class TargetRows {
  public:
    static constexpr std::int64_t kMinimumKeyStep = 1;
    static constexpr std::int64_t kMaximumKeyStep = 8;

    TargetRows(const KnobInspector& inspector, const InspectorSources& sources);

    std::vector<TargetRow> rows() const;

    // What a hand-off row says while no rows of that family are built in.
    static std::string unavailableSentence(TargetKind kind);

    static void setKeys(ControlEngine& engine, std::int64_t id, TargetField field,
                        std::optional<KeyAction> keys);
    // Steps `keyStep` by `delta`, kept within 1…8.
    static void stepKeyStep(ControlEngine& engine, std::int64_t id, int delta);
    static void setText(ControlEngine& engine, std::int64_t id, TargetField field,
                        const std::string& text);
    static void choose(ControlEngine& engine, std::int64_t id, TargetField field, double value);
    // A text or key field of the mapping at layer `id`, as a chooser captures it when it opens.
    static CapturedField<std::string> capturedText(ControlEngine& engine, std::int64_t id,
                                                   TargetField field);
    static CapturedField<std::optional<KeyAction>> capturedKeys(ControlEngine& engine,
                                                                std::int64_t id, TargetField field);
    static void setToggle(ControlEngine& engine, std::int64_t id, TargetField field, bool isOn);

  private:
    void keyRows(std::vector<TargetRow>& rows) const;
    void shortcutRows(std::vector<TargetRow>& rows) const;
    void levelRows(std::vector<TargetRow>& rows) const;
    void commandRows(std::vector<TargetRow>& rows) const;
    void uaRows(std::vector<TargetRow>& rows) const;
    void hueRows(std::vector<TargetRow>& rows) const;
    void wheelRows(std::vector<TargetRow>& rows) const;
    std::optional<TargetRow> refreshRow() const;

    const KnobInspector& inspector_;
    const InspectorSources& sources_;
    EncoderMapping mapping_;
    bool canTurn_;
    bool canPress_;
    bool attention_;
};

}  // namespace veldrin
