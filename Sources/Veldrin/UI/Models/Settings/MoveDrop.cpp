#include "Veldrin/UI/Models/Settings/MoveDrop.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "VeldrinCore/Devices/ControllerLearner.h"

namespace veldrin {

namespace {

std::optional<std::ptrdiff_t> listedPosition(
    const std::vector<ControllerLearner::Control>& controls, const Uuid& id) {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&id](const auto& control) { return control.id == id; });
    if (found == controls.end()) return std::nullopt;
    return found - controls.begin();
}

}  // namespace

bool MoveDrop::entered() const {
    if (!drag_.id || *drag_.id == target_) return false;
    const auto& controls = *learner_.controls;
    const auto target = listedPosition(controls, target_);
    const auto dragged = listedPosition(controls, *drag_.id);
    if (!target || !dragged) return false;
    // Counted before the dragged control is taken out, so a move down names the place after
    // the target.
    learner_.moveTo(*drag_.id, *dragged < *target ? *target + 1 : *target);
    return true;
}

bool MoveDrop::dropped() const {
    drag_.id.reset();
    return true;
}

}  // namespace veldrin
