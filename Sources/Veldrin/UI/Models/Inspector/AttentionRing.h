#pragma once

namespace veldrin {

// The soft ring that draws the eye to the inspector field still to be filled, while the
// window has just flagged the edited control. It stands 7 outside the field, so the field's
// own size and place in its row never change, and it fades in quickly and out slowly.
struct AttentionRing {
    static constexpr double kOutset = 7;
    static constexpr double kCornerRadius = 9;
    static constexpr double kFillOpacity = 0.12;  // of the accent colour
    static constexpr double kStrokeWidth = 2;     // drawn inside the ring's edge
    static constexpr double kStrokeOpacity = 0.9;
    static constexpr double kFadeIn = 0.25;
    static constexpr double kFadeOut = 0.8;

    // How long the ring takes to reach `isActive`.
    static constexpr double duration(bool isActive) { return isActive ? kFadeIn : kFadeOut; }

    // The accent's opacities at `presence`, 0 (off) … 1 (on); the fade runs `presence` along
    // an ease-in-out curve.
    struct Look {
        double fill = 0;
        double stroke = 0;
    };
    static Look look(double presence);
};

}  // namespace veldrin
