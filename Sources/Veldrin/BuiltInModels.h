#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Devices/ControllerModel.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/PlugIn/KKPluginDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"
#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin {

class Workspace;

// The controller models this build drives, in the order their engines are made: the Midi
// Fighter Twister first (the main controller), then Komplete Kontrol, SL MkIII, the companion
// plug-in and the web controller as their drivers arrive, then one model per loaded device
// description, in load order, each driven by the generic driver of described controllers.
// `workspace` tells the keyboard drivers when a DAW runs; `plugin` is where the companion
// plug-in's driver listens.
ControllerModels builtInModels(const TwisterDriverServices& twister, Workspace& workspace,
                               const KKPluginDriverServices& plugin,
                               std::vector<ResolvedProfile> descriptions);

// Where the companion plug-ins connect: "Veldrin/plugin.sock" in the user's runtime folder
// ($XDG_RUNTIME_DIR), else in the app's data folder.
std::string pluginSocketPath(const FileSystem& files);

// The built-in device descriptions: the installed data folder ("../share/veldrin/Devices" from
// the executable) when there is one, else the source tree's copy, for runs from the build
// folder.
std::optional<std::string> builtInDescriptionsFolder();

// The folder holding the app's own copy of Live's control-surface script: the installed one
// ("../share/veldrin/Ableton/Veldrin" from the executable), else the source tree's; none when
// neither exists.
std::optional<std::string> bundledLiveScriptFolder();

}  // namespace veldrin
