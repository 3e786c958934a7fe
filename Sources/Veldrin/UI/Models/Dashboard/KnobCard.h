#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"
#include "Veldrin/UI/Models/Common/KnobCapView.h"
#include "Veldrin/UI/Models/Common/KnobScreen.h"
#include "Veldrin/UI/Models/Common/KnobScreenView.h"
#include "Veldrin/UI/Models/Common/LEDRingView.h"
#include "Veldrin/UI/Models/Dashboard/FaceFaderView.h"
#include "Veldrin/UI/Models/Dashboard/KnobCardInputs.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/TargetStatus.h"

namespace veldrin {

// The value display of one control's card: what its ring, screen, number tag, Shift mark and
// face control show, worked out from the card's inputs alone.
class KnobCard {
  public:
    explicit KnobCard(KnobCardInputs inputs) : in_(std::move(inputs)) {}
    const KnobCardInputs& inputs() const { return in_; }

    // Nothing assigned and not locked.
    bool isFree() const;
    std::optional<bool> switchLEDState() const;
    std::optional<int> storedOff() const;
    std::optional<int> storedOn() const;

    struct LEDColor {
        int value = 0;
        bool isOnColor = false;
        bool operator==(const LEDColor&) const = default;
    };
    // The Twister colour value the switch LED shows now, and whether it is the on colour.
    std::optional<LEDColor> currentLEDColor() const;
    // The LED's colour, else the mapping's on colour, else the highlight.
    DrawColor displayColor() const;

    LEDRingView ringView() const;

    struct ScreenView {
        DrawColor switchBar;
        KnobScreenView screen;
        KnobCapView cap;
        bool operator==(const ScreenView&) const = default;
    };
    ScreenView screenView(const KnobScreen& screen) const;

    struct NumberTag {
        enum class Shape { none, outline, capsule };
        std::string text;
        DrawColor textColor;
        Shape shape = Shape::none;
        DrawColor shapeColor;  // the outline's or the capsule's colour
        double opacity = 1;
        std::optional<std::string> tooltip;
        bool operator==(const NumberTag&) const = default;
    };
    NumberTag numberTag() const;

    struct ShiftMark {
        std::string symbol;
        DrawColor color;
        std::string tooltip;
        bool operator==(const ShiftMark&) const = default;
    };
    ShiftMark shiftMark() const;

    // The control of a grid card (the target menu under it is the menu's own).
    struct CardContent {
        bool showsScreen = false;
        double opacity = 1;
        std::optional<double> width;  // 64 for a ring; a screen takes the card's width
        double height = 64;
        double horizontalPadding = 0;
        std::string tooltip;
        bool showsShiftMark = false;
        double tagRowOpacity = 1;  // the number tag and Shift mark stay in place but hidden
        bool operator==(const CardContent&) const = default;
    };
    CardContent cardContent() const;

    struct FaceLabel {
        enum class Placement {
            alongFader,   // a horizontal fader, 8 in from each side
            turnedFader,  // a vertical fader, laid out h − 16 long and turned a quarter left
            squarePad,    // over the pad's value text, 6 in from every side
            widePad,      // 4 in from each side
            underKnob,    // 1.1 × w wide at the bottom, reaching 2 below the frame
        };
        std::string text;
        double size = 0;
        DrawColor color;
        int lines = 1;
        double minimumScale = 1;
        Placement placement = Placement::underKnob;
        bool operator==(const FaceLabel&) const = default;
    };
    struct PadValueText {
        std::string text;
        double size = 0;
        DrawColor color;
        bool operator==(const PadValueText&) const = default;
    };
    struct Badge {
        std::vector<std::string> symbols;  // a warning's symbol is drawn in orange
        bool operator==(const Badge&) const = default;
    };
    struct FaceControl {
        enum class Body { roomy, fader, control };
        Body body = Body::control;
        std::string labelText;
        std::optional<FaceFaderView> fader;
        std::optional<FaceLabel> label;
        std::optional<PadValueText> padValue;
        double opacity = 1;
        std::string tooltip;
        std::optional<Badge> badge;
        bool operator==(const FaceControl&) const = default;
    };
    FaceControl faceControl(double width, double height) const;

    // The fitted text size: f × the shorter side, kept within lo…hi.
    static double fittedSize(double f, double lo, double hi, double width, double height);

  private:
    std::optional<DrawColor> offColor() const;
    std::optional<DrawColor> onColor() const;
    bool showsValue() const;
    std::string faceLabelText() const;
    std::optional<FaceLabel> faceLabel(double width, double height) const;

    KnobCardInputs in_;
};

}  // namespace veldrin
