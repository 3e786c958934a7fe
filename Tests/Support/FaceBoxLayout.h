#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin::test {

// A control's, screen's or bank button's place on a drawn face, in face units.
inline Place facePlace(double x, double y, double width, double height,
                       std::string orientation = "vertical",
                       std::optional<int> segments = std::nullopt) {
    Place place;
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    place.orientation = std::move(orientation);
    place.segments = segments;
    return place;
}

// "Face Box", a controller drawn as its face: two banks of `kinds.size()` controls in one row
// on a face of `width` × `height`. The caller places the controls, screens and bank buttons.
inline ControllerLayout faceBoxLayout(std::vector<ControlKind> kinds, Face face) {
    ControllerLayout layout;
    layout.deviceName = "Face Box";
    layout.shortName = "FaceBox";
    layout.bankCount = 2;
    layout.controlsPerBank = static_cast<int>(kinds.size());
    layout.columns = layout.controlsPerBank;
    layout.controlKinds = std::move(kinds);
    layout.configKey = "VeldrinCore.config.facebox.v1";
    layout.face = std::move(face);
    return layout;
}

}  // namespace veldrin::test
