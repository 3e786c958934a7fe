#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// The lights of one control as the controller shows them: a knob's LED ring with its switch
// LED and the value in the middle (or a plain knob with a track and a pointer), a fader's slot
// and level, or a pad with its lit surface or rim. A snapshot of one control's state; every
// measure derives from the canvas size it is drawn at.
struct LEDRingView {
    static constexpr int ledCount = 11;

    enum class Drawing { ring, fader, pad };

    std::uint8_t value = 0;
    bool isValueKnown = false;
    std::optional<bool> switchLED;
    std::optional<DrawColor> switchColor;  // the colour the LED shows now when on
    std::optional<DrawColor> offColor;
    std::optional<DrawColor> onColor;
    bool isDimmed = false;
    RingStyle style = RingStyle::blendedBar;
    bool isBlinkDark = false;
    bool isFader = false;
    bool isPad = false;  // wins over `isFader`
    std::string padShape = "square";
    bool padHasRim = false;
    std::string knobStyle = "ring";
    bool showsSwitch = true;
    bool fillsPlace = false;  // drawn in a place of a controller's face
    bool operator==(const LEDRingView&) const = default;

    struct Ring {
        Mark background;
        Mark cap;
        // The 11 LEDs from the lower left over the top to the lower right, and the brightness
        // each is drawn at; empty for a knob without LEDs.
        std::vector<Mark> leds;
        std::vector<double> brightness;
        std::vector<Mark> plainKnob;  // track, then value arc and pointer or dot
        std::optional<Mark> switchLED;
        TextMark value;
        // Everything in drawing order.
        std::vector<Mark> marks() const;
    };

    struct Fader {
        Mark slot;
        std::optional<Mark> fill;
        std::optional<Mark> thumb;
        std::vector<Mark> marks() const;
    };

    struct Pad {
        Rect rect;
        double corner = 0;
        Mark surface;
        std::optional<Mark> rim;
        std::optional<Mark> light;
        Mark outline;
        std::vector<Mark> marks() const;
    };

    // How strongly a control's edge is drawn: the primary colour at this opacity reads at 3:1
    // or better on a card and on a face, in both looks.
    static constexpr double kOutlineOpacity = 0.65;

    Drawing drawing() const;
    std::string accessibilityLabel() const;
    // The edge of the control's shape in a canvas of this size: the ring's disc, the fader's
    // slot or the pad's outline. Drawn over the control at full strength even when the control
    // is dimmed, so that a free control's shape still shows.
    Mark outline(double width, double height) const;

    // The lit level 0…1 of each LED for this value and style.
    std::array<double, ledCount> ledLevels() const;
    // The digits in the middle of a ring: the percentage rounded, or an en dash.
    std::string valueText() const;

    Ring ring(double width, double height) const;
    Fader fader(double width, double height) const;
    Pad pad(double width, double height) const;

    // The outline of a pad of shape `shape` filling `rect`; "smallSquare" keeps a corner of 2
    // whatever `corner` says, unknown names draw as "square".
    static Shape padPath(std::string_view shape, Rect rect, double corner);

  private:
    std::optional<DrawColor> switchLEDColor() const;
    std::optional<DrawColor> litPadColor() const;
    std::vector<Mark> plainKnob(Point center, double ringRadius, double capRadius) const;
};

}  // namespace veldrin
