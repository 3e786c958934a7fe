#pragma once

#include "Veldrin/UI/Settings/SettingsPaneRegistry.h"

namespace veldrin {

// The settings pages this version has, each registered with the page it shows. A page left
// out shows its stand-in.
SettingsPaneRegistry builtInSettingsPanes();

}  // namespace veldrin
