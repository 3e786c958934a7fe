#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"

namespace veldrin {

class ControlEngine;
struct AppConfig;
struct LEDSnapshot;

// Which banks a scene covers, in words: "All banks" for every bank or for four banks or more,
// else the banks' names in ascending order joined by ", " (empty for an empty set).
std::string scopeDescription(const LEDSnapshot& scene, const AppConfig& config);

// The scenes menu of the dashboard's header: restore a scene (the last saved first), save a
// new one from the shown bank or from all banks, update the scene last used, manage them all.
// Built afresh each time it opens; it keeps nothing between builds.
namespace ScenesMenu {

inline constexpr const char* kAccessibleName = "Scenes";
inline constexpr const char* kNoSceneToolTip = "Scenes: save and recall knob settings";

// The menu button's tooltip: names the current scene when there is one. Plain text, not
// meant for a menu entry.
std::string toolTip(const ControlEngine& engine);

// `selectedBank` is the window's selected bank, brought within the controller's banks here.
// `manageScenes` opens the settings window on the scenes page.
std::vector<MenuEntry> entries(ControlEngine& engine, std::int64_t selectedBank,
                               std::function<void()> manageScenes);

}  // namespace ScenesMenu

}  // namespace veldrin
