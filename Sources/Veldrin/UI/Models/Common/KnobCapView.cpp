#include "Veldrin/UI/Models/Common/KnobCapView.h"

namespace veldrin {

KnobCapView::Drawing KnobCapView::drawing() const {
    const Rect whole{0, 0, size, size};
    Drawing drawing;
    drawing.cap.shape = Shape::ellipse(whole);
    drawing.cap.gradient =
        RadialGradient{DrawColor::gray(0.3), DrawColor::gray(0.14), {0.4 * size, 0.35 * size}, 18};
    drawing.cap.glow = Glow{DrawColor::black(0.5), 1.5, 0, 1};

    drawing.glowRing.shape = Shape::ellipse(whole);
    drawing.glowRing.stroke = color.times(glows ? 0.9 : 0);
    drawing.glowRing.lineWidth = 2;
    drawing.glowRing.strokesInside = true;
    drawing.glowRing.glow = Glow{color.times(glows ? 0.8 : 0), 5};

    if (value) {
        // A 2.5 × 10 capsule standing 9 above the centre, turned about the centre.
        Mark pointer;
        pointer.shape = Shape::roundedRect({size / 2 - 1.25, size / 2 - 9 - 5, 2.5, 10}, 1.25);
        pointer.shape.rotationDegrees = pointerDegrees(*value);
        pointer.shape.pivot = {size / 2, size / 2};
        pointer.fill = color;
        drawing.pointer = std::move(pointer);
    }
    return drawing;
}

std::vector<Mark> KnobCapView::Drawing::marks() const {
    std::vector<Mark> all{cap, glowRing};
    if (pointer) all.push_back(*pointer);
    return all;
}

}  // namespace veldrin
