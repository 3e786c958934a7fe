#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Common/KnobScreen.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/TargetStatus.h"

namespace veldrin {

class ControlEngine;

// What the grid knows of one control on one layer when it builds its card.
struct KnobCardInputs {
    // The colours the controller itself stores for the control, once its settings were read.
    struct StoredColors {
        int off = 0;
        int on = 0;
        bool operator==(const StoredColors&) const = default;
    };
    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };

    EncoderMapping mapping;  // its `id` is the layer id
    std::uint8_t value = 0;
    bool isValueKnown = false;
    std::optional<bool> indicator;
    std::optional<double> ledColor;  // a hue 0…1
    std::optional<TargetStatus> status;
    bool hasShiftLayer = false;
    bool isBlinkDark = false;
    bool isSilenced = false;
    std::optional<std::string> inactiveReason;
    bool isFader = false;
    bool isPad = false;
    std::optional<KnobScreen> screen;
    std::optional<std::string> number;
    std::string padShape = "square";
    bool padHasRim = false;
    std::string knobStyle = "ring";
    bool showsSwitch = true;
    std::optional<StoredColors> twisterColors;
    std::optional<Size> faceSize;
    bool isHorizontal = false;
    std::optional<int> segments;
    std::optional<std::string> valueText;
    bool isTouched = false;
    // The card's label text, the mapping's automatic label and the MIDI-number conflict, as
    // the card's frame works them out.
    std::string displayedLabel;
    std::string automaticLabel;
    std::optional<TargetStatus> conflictWarning;
    bool operator==(const KnobCardInputs&) const = default;

    // How the grid reads a card: whether screens show meters (the "window.screenMeters"
    // preference) and whether the card shows the value text (a face control or the info bar).
    struct Reading {
        bool showsScreenMeters = true;
        bool takesValueText = false;
    };
    // The engine's state of layer `id`, as the grid fills a card: its mapping, value (a meter
    // value in the meter view), on/off state, LED colour, status, blink, silence and
    // inactivity, Shift layer, the layout's drawing of the control, its screen and the
    // Twister's stored colours. Labels, conflicts and the face are the caller's.
    static KnobCardInputs read(const ControlEngine& engine, int id, Reading reading);
};

}  // namespace veldrin
