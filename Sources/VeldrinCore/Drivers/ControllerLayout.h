#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControlKind.h"
#include "VeldrinCore/Drivers/PressProfile.h"

namespace veldrin {

// A control's cell in a layout's grid.
struct GridPosition {
    int row = 0;
    int column = 0;
    bool operator==(const GridPosition&) const = default;
};

// A rectangle on a drawn controller face, in the face's own units.
struct Place {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::string orientation;  // "horizontal" or "vertical"
    std::optional<std::string> shape;
    std::optional<int> segments;
    bool operator==(const Place&) const = default;
};

// A controller drawn as a picture rather than a grid.
struct Face {
    double width = 0;
    double height = 0;
    double corner = 0;
    std::vector<Place> screens;
    bool operator==(const Face&) const = default;
};

// The shape of a controller model: names, banks, controls and their kinds, grid or face, the
// configuration key of its engine and which unit of the model it is. Every per-control
// question takes a slot (0–255) or layer id (0–511) and answers for any non-negative id.
struct ControllerLayout {
    std::string deviceName;
    std::string shortName;
    int bankCount = 0;
    int controlsPerBank = 0;
    int columns = 1;
    std::vector<ControlKind> controlKinds;
    std::string configKey;
    int instance = 1;
    PressProfile presses;
    bool hasSecondDisplay = false;
    std::optional<std::vector<std::string>> labels;
    std::optional<std::vector<std::string>> bankNames;
    std::optional<std::vector<GridPosition>> positions;
    std::optional<std::vector<bool>> pressable;
    std::optional<std::vector<bool>> lightable;
    std::optional<std::vector<std::optional<std::string>>> shapes;
    std::optional<std::vector<bool>> rims;
    std::optional<Face> face;
    std::optional<std::vector<Place>> places;
    std::optional<std::vector<Place>> bankButtonPlaces;

    bool operator==(const ControllerLayout&) const = default;

    // The Midi Fighter Twister: 4 banks of 16 knobs with rings.
    static const ControllerLayout& twister();

    // The layout of unit `n` of the same model (unchanged for n below 2).
    ControllerLayout numbered(int n) const;

    // The control index of a slot or layer id: the bank and the layer dropped.
    static int controlIndex(int id);
    static int bankOf(int id);

    ControlKind kind(int id) const;
    bool canTurn(int id) const;
    bool canPress(int id) const;
    bool canLight(int id) const;
    bool padHasRim(int id) const;
    std::string padShape(int id) const;
    std::string knobStyle(int id) const;
    std::string controlName(int id) const;
    int controlNumber(int id) const;
    std::string controlTag(int id) const;

    int gridColumns() const;
    int gridRows() const;
    std::optional<int> control(int row, int column) const;
    bool contains(int slot) const;

    bool isTwister() const;
    bool isPluginLink() const;
    bool isWebController() const;
    bool hasEndlessKnobs() const;
    // The system symbol that stands for the model in lists.
    std::string symbol() const;
};

}  // namespace veldrin
