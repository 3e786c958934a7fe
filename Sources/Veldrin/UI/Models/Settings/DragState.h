#pragma once

#include <optional>

#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// The tile being dragged in the layout editor's rows: its control's id, from the start of a
// drag until the drop. Nothing redraws when it changes.
struct DragState {
    std::optional<Uuid> id;
};

}  // namespace veldrin
