#pragma once

#include <functional>

#include "Veldrin/UI/Models/Dashboard/DashboardMenuCallbacks.h"

class QWidget;

namespace veldrin {

class ControlEngine;
class DeviceManager;
class DeviceWindows;
class FaceZoom;
class KeyRecorder;
class KeyValueStore;
class KnobClipboard;
class KnobSelection;
class LabelSources;
class LoginItem;
class PanelState;

// What one dashboard window's contents are made with.
struct DashboardContentObjects {
    ControlEngine& engine;
    PanelState& panel;
    KnobSelection& selection;
    FaceZoom& zoom;
    KnobClipboard& clipboard;
    const LabelSources& labels;
    KeyValueStore& defaults;
    // The controllers, the app's windows and the login item the header's menus work on; the
    // menus stay empty without them.
    DeviceManager* devices = nullptr;
    DeviceWindows* windows = nullptr;
    LoginItem* loginItem = nullptr;
    // What the menus ask of the app (settings, rescan, report…).
    DashboardMenuCallbacks menus = {};
    // Ctrl+, and Ctrl+Q.
    std::function<void()> showSettings = {};
    std::function<void()> quit = {};
    // The menu-bar panel shows the device manager's current controller and follows it.
    bool followsCurrentDevice = false;
    // The app's key recorder, for the inspector's key-combination fields; none in tests
    // without one.
    KeyRecorder* keyRecorder = nullptr;
};

// The main panel's content of a dashboard window (the menu-bar panel or a controller's own
// window): the dashboard view of its controller. Owned by the window from then on.
QWidget* makeDashboardContent(const DashboardContentObjects& objects);

// The inspector panel's content: the selected control's name until the inspector is here.
QWidget* makeInspectorContent(const DashboardContentObjects& objects);

}  // namespace veldrin
