#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/GestureActionPicker.h"
#include "Veldrin/UI/Models/Inspector/TargetRows.h"

namespace veldrin {

class ControlEngine;
class KnobInspector;

// The inspector's press section: what a plain press does, the push mode the switch sends,
// what the switch LED shows, what turning while pressed does, and the long and double press,
// each as the controller and the layer allow; and the note under it.
class PressSection {
  public:
    explicit PressSection(const KnobInspector& inspector);

    // A gesture picker of the section.
    struct Gesture {
        GestureField field;
        std::string title;
        std::string noneLabel;
        bool stepsFirst = false;
        std::string help;
        bool operator==(const Gesture&) const = default;
    };
    std::optional<Gesture> pressing() const;

    // The push mode: read from the Twister, or chosen here.
    struct PushModeRow {
        std::optional<std::string> readValue;  // the Twister's switch action
        std::vector<RowChoice> options;        // the picker, when not read
        std::string help;
        bool operator==(const PushModeRow&) const = default;
    };
    std::optional<PushModeRow> pushMode() const;

    struct Picker {
        std::string title;
        std::vector<RowChoice> options;
        std::string help;
        bool operator==(const Picker&) const = default;
    };
    std::optional<Picker> switchLED() const;
    std::optional<Picker> pushTurn() const;
    std::optional<Gesture> longPress() const;
    std::optional<Gesture> doublePress() const;

    // The choices of the push-and-turn row: nothing, fine adjust (not for keys), the Shift
    // layer, and a stored value the list lacks.
    std::vector<PushTurnAction> pushTurnOptions() const;

    struct Footer {
        std::string text;
        bool isWarning = false;  // orange instead of the secondary colour
        bool operator==(const Footer&) const = default;
    };
    std::optional<Footer> footer() const;

    static void setPushMode(ControlEngine& engine, std::int64_t id, PushMode mode);
    static void setIndicator(ControlEngine& engine, std::int64_t id, IndicatorMode mode);
    static void setPushTurn(ControlEngine& engine, std::int64_t id, PushTurnAction action);

  private:
    bool showsGestures() const;

    const KnobInspector& inspector_;
    EncoderMapping mapping_;
};

}  // namespace veldrin
