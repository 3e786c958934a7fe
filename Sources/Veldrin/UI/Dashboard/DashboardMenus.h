#pragma once

#include <functional>

#include "Veldrin/UI/Models/Dashboard/DashboardMenuCallbacks.h"

class QMenu;
class QWidget;

namespace veldrin {

class ControlEngine;
class DeviceManager;
class DeviceWindows;
class FaceZoom;
class KnobSelection;
class LoginItem;
class PanelState;
class Updater;

// The three menus of the dashboard's header, each filled from its model whenever it is about
// to show: the device menu, the scenes menu and the More menu.
namespace DashboardMenus {

// Fills a menu; the dashboard calls it on the menu's `aboutToShow`.
using Populator = std::function<void(QMenu&)>;

// What a dashboard window holds. `engine` answers the controller the dashboard shows now (the
// menu-bar panel's changes with the device manager's choice). `updater` may be null.
struct Objects {
    std::function<ControlEngine&()> engine;
    DeviceManager& devices;
    DeviceWindows& windows;
    PanelState& panel;
    KnobSelection& selection;
    LoginItem& loginItem;
    FaceZoom& faceZoom;
    const Updater* updater = nullptr;
};

Populator devicePopulator(Objects objects, DashboardMenuCallbacks callbacks);
Populator scenesPopulator(Objects objects, DashboardMenuCallbacks callbacks);
Populator morePopulator(Objects objects, DashboardMenuCallbacks callbacks);

// `callbacks` with what Qt alone can do filled in where empty: alerts and notes in message
// boxes over `parent`, About, Quit, and revealing a file in the file manager (else opening its
// folder). The settings window, the MIDI rescan, the diagnostic report and the update check
// are left to the app.
DashboardMenuCallbacks withQtDefaults(DashboardMenuCallbacks callbacks, QWidget* parent);

}  // namespace DashboardMenus

}  // namespace veldrin
