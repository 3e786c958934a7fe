#pragma once

#include "Veldrin/UI/Models/Settings/DragState.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

class ControllerLearner;

// What one tile of the layout editor does with a tile dragged over it. The order changes while
// the pointer moves, not at the release: the dragged control takes this tile's place, and
// this one and those between shift one place towards where the dragged one was.
class MoveDrop {
  public:
    MoveDrop(ControllerLearner& learner, DragState& drag, const Uuid& target)
        : learner_(learner), drag_(drag), target_(target) {}

    // The drag came over the tile; true when the order changed.
    bool entered() const;
    // The drop: the order is already final, so it only ends the drag. Always accepted.
    bool dropped() const;

  private:
    ControllerLearner& learner_;
    DragState& drag_;
    Uuid target_;
};

}  // namespace veldrin
