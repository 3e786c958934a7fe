#pragma once

#include <string>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"

namespace veldrin {

// The outline of a control's place on a drawn controller face: a rounded slot for a fader,
// the pad's own shape for a pad, an ellipse for a knob.
struct FaceOutline {
    std::string padShape = "square";
    bool isPad = false;
    bool isFader = false;  // wins over `isPad`
    bool operator==(const FaceOutline&) const = default;

    Shape path(Rect rect) const;
};

}  // namespace veldrin
