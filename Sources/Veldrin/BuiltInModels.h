#pragma once

#include "VeldrinCore/Devices/ControllerModel.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"

namespace veldrin {

// The controller models this build drives, in the order their engines are made: the Midi
// Fighter Twister first (the main controller), then Komplete Kontrol, SL MkIII, the companion
// plug-in, the web controller and the described devices, as their drivers arrive.
ControllerModels builtInModels(const TwisterDriverServices& twister);

}  // namespace veldrin
