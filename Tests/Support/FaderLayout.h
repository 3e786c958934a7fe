#pragma once

#include <vector>

#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin::test {

// The Twister's layout with faders in place of the knobs `controls`, or of all of them.
inline ControllerLayout twisterWithFaders(const std::vector<int>& controls = {}) {
    ControllerLayout layout = ControllerLayout::twister();
    if (controls.empty()) {
        layout.controlKinds.assign(layout.controlKinds.size(), ControlKind::fader);
    }
    for (int control : controls) {
        layout.controlKinds.at(static_cast<std::size_t>(control)) = ControlKind::fader;
    }
    return layout;
}

}  // namespace veldrin::test
