#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Settings/SettingsClients.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class AppRestart;
class ControlEngine;
class ControllerLearner;
class DeviceManager;
class HueBridgeClient;
class KeySender;
class KeyValueStore;
class LoginItem;
class Scheduler;
class ShortcutLibrary;
class WebServer;

// What every settings page is made with: the app-wide objects made at start-up and the page's
// engine. Each object may be missing (null) where this build or run has none; a page shows
// what it can without it.
struct SettingsContext {
    KeyValueStore& defaults;
    Scheduler& scheduler;
    // The page's engine: a controller's page gets its own, every other page the main engine.
    ControlEngine* engine = nullptr;
    DeviceManager* devices = nullptr;
    HueBridgeClient* hue = nullptr;
    ShortcutLibrary* shortcuts = nullptr;
    LoginItem* loginItem = nullptr;
    // The built-in web server (the General page's web pages section); none: left out.
    WebServer* web = nullptr;
    // Whether synthetic key presses may be posted (the Permissions page).
    const KeySender* keys = nullptr;
    // The target families' clients.
    SettingsClients clients = {};
    // Enumerates the MIDI devices again (a controller page's "Rescan"); none: does nothing.
    std::function<void()> rescanMIDI = {};
    // Gives the app the stored light, dark or automatic look (the Appearance page); none: the
    // look changes at the next start.
    std::function<void()> applyAppearance = {};
    // The user's folder of device descriptions; empty when unknown.
    std::string devicesFolder = {};
    // What a controller page's sharing buttons ask of the shared importer: a described
    // controller's file, a file of the controller with what its controls do, and choosing a
    // file to import. Each does nothing while missing (the importer is made during start-up).
    struct Sharing {
        std::function<void(ControlEngine&)> exportController;
        std::function<void(ControlEngine&)> exportSetup;
        std::function<void()> chooseAndImport;
    };
    Sharing sharing = {};
    // Restarts the app once a controller description was installed or saved; none: the pages
    // say that a restart is needed.
    AppRestart* restart = nullptr;
    // What the pages that add and edit a learned controller need besides `restart`: a learner
    // of their own (none: the pages are not available) and the port the new-controller offer
    // asks them to learn.
    struct ControllerSetup {
        std::function<std::unique_ptr<ControllerLearner>()> makeLearner;
        Published<std::optional<std::string>>* requestedPort = nullptr;
    };
    ControllerSetup controllerSetup = {};
    // Opens the settings window on a page (none: the page it shows); pages use it to move on
    // (a controller's edit page, a target family's page).
    std::function<void(const std::optional<SettingsPage>&)> show = {};
};

}  // namespace veldrin
