#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Models/Dashboard/DashboardMenuCallbacks.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"

class QWidget;

namespace veldrin {

class ControlEngine;
class DeviceManager;
class DeviceWindows;
class FaceZoom;
class InspectorAttention;
class KeyRecorder;
class KeyValueStore;
class KnobClipboard;
class KnobSelection;
class LabelSources;
class LoginItem;
class NewControllerOffer;
class PanelState;
class UAMixerCatalog;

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
    // The settings window on a page (a target family's page from a knob's rows).
    std::function<void(const SettingsPage&)> showSettingsPage = {};
    // Newly plugged devices offered in the dashboard's banner, whose "Add It…" opens the
    // settings window's Add Controller page; none: no banner.
    NewControllerOffer* newControllers = nullptr;
    // UA Console's channels, offered in the dashboard's banner; none: no banner.
    const UAMixerCatalog* uaCatalog = nullptr;
    // What Live has selected, for Auto Map ("<track> · <device>"; none while not connected).
    std::function<std::optional<std::string>()> liveDevice = {};
    // The menu-bar panel shows the device manager's current controller and follows it.
    bool followsCurrentDevice = false;
    // The window's attention flag: the knob grid sets it, the inspector draws it. Without one
    // the inspector panel stays empty.
    InspectorAttention* attention = nullptr;
    // The inspector's target rows and press section, made by the screens that fill them.
    InspectorSlots inspectorSlots = {};
    // The app's key recorder, for the inspector's key-combination fields; none in tests
    // without one.
    KeyRecorder* keyRecorder = nullptr;
};

// The main panel's content of a dashboard window (the menu-bar panel or a controller's own
// window): the dashboard view of its controller. Owned by the window from then on.
QWidget* makeDashboardContent(const DashboardContentObjects& objects);

// The inspector panel's content: the editor of the window's selected control (of the current
// controller, for the menu-bar panel). Owned by the window from then on.
QWidget* makeInspectorContent(const DashboardContentObjects& objects);

}  // namespace veldrin
