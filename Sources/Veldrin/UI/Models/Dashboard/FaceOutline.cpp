#include "Veldrin/UI/Models/Dashboard/FaceOutline.h"

#include <algorithm>

#include "Veldrin/UI/Models/Common/LEDRingView.h"

namespace veldrin {

Shape FaceOutline::path(Rect rect) const {
    const double shorter = rect.shorterSide();
    if (isFader) return Shape::roundedRect(rect, std::min(0.5 * shorter, 13.0));
    if (isPad)
        return LEDRingView::padPath(padShape, rect,
                                    padShape == "round" ? shorter * 0.5 : shorter * 0.2);
    return Shape::ellipse(rect);
}

}  // namespace veldrin
