#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"

namespace veldrin {

// A controller model the app supports: it makes the driver of the model's first unit (further
// units come from that driver's `numbered(n)`). A model whose driver has not arrived yet makes
// none: it is listed but gets no engine. The device manager builds one engine per model,
// in the order of its list; the first model is the main controller.
struct ControllerModel {
    std::string name;  // for the log
    std::function<std::unique_ptr<ControllerDriver>()> makeDriver;
};

using ControllerModels = std::vector<ControllerModel>;

}  // namespace veldrin
