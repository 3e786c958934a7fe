#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Devices/ControllerModel.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"

namespace veldrin {

class Workspace;

// The controller models this build drives, in the order their engines are made: the Midi
// Fighter Twister first (the main controller), then Komplete Kontrol, SL MkIII, the companion
// plug-in and the web controller as their drivers arrive, then one model per loaded device
// description, in load order, each driven by the generic driver of described controllers.
// `workspace` tells the keyboard drivers when a DAW runs.
ControllerModels builtInModels(const TwisterDriverServices& twister, Workspace& workspace,
                               std::vector<ResolvedProfile> descriptions);

// The built-in device descriptions: the installed data folder ("../share/veldrin/Devices" from
// the executable) when there is one, else the source tree's copy, for runs from the build
// folder.
std::optional<std::string> builtInDescriptionsFolder();

}  // namespace veldrin
