#include "Veldrin/UI/Models/Displays/HUDPlacement.h"

namespace veldrin::HUDPlacement {
namespace {

// Start, middle or end of a span of `length` for something `size` long, `kMargin` from the
// ends.
int along(int start, int length, int size, int place) {
    switch (place) {
        case 0:
            return start + kMargin;
        case 1:
            return start + (length - size) / 2;
        default:
            return start + length - kMargin - size;
    }
}

}  // namespace

Rect frame(const Rect& available, HUDPosition position) {
    return {along(available.x, available.width, kWidth, HUDPositions::column(position)),
            along(available.y, available.height, kHeight, HUDPositions::row(position)), kWidth,
            kHeight};
}

}  // namespace veldrin::HUDPlacement
