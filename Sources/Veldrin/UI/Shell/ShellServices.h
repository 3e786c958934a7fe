#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Models/Settings/SettingsClients.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Model/NetworkSettings.h"

namespace veldrin {

class AbletonLive;
class AppRestart;
class ControlEngine;
class ControllerLearner;
class DeviceManager;
class HueBridgeClient;
class KeyRecorder;
class KeySender;
class KeyValueStore;
class LabelSources;
class Logger;
class LoginService;
class MackieControl;
class MidiEngine;
class Scheduler;
class UALearnWriter;
class UAMixerCatalog;
class SharedFileImporting;
class WebServer;

// What the tray item's wiring is given: the app-wide services it always has and each optional
// neighbour, null where this build (or this run) has none. The wiring only connects what is
// here; a missing piece is logged once, and asking for it answers that it isn't available.
struct ShellServices {
    // Something that follows one engine for as long as it is kept (a knob HUD, a wheel overlay).
    using EngineFollower = std::shared_ptr<void>;
    using EngineFollowerMaker = std::function<EngineFollower(ControlEngine&)>;
    // Shows a line as the tray icon's tooltip for a while (the panel window's title without a
    // tray); none gives the usual one back.
    using TitleSink = std::function<void(const std::optional<std::string>&)>;
    using KnobHUDMaker = std::function<EngineFollower(ControlEngine&, TitleSink)>;

    KeyValueStore& defaults;
    Scheduler& scheduler;
    const Logger& logger;

    // The controllers; null while the build has no controller models.
    DeviceManager* devices = nullptr;
    // The outside names automatic labels read; without them labels are the kinds' names.
    const LabelSources* labels = nullptr;
    HueBridgeClient* hue = nullptr;
    // Hands the main engine's connection settings to the OBS and RadioRA 2 clients.
    std::function<void(const NetworkSettings&)> applyConnectionSettings{};
    // Logic's strip names and Live's track and parameter names, which labels show.
    MackieControl* mackie = nullptr;
    AbletonLive* live = nullptr;
    // How many UA Console channels are catalogued (the welcome window's UA row).
    std::function<std::size_t()> uaChannelCount{};
    // The catalog itself, followed by the dashboard's UA Console banner; none: no banner.
    const UAMixerCatalog* uaCatalog = nullptr;
    // Where opened shared files go.
    SharedFileImporting* importer = nullptr;
    // The controller pages' export and import buttons.
    SettingsContext::Sharing sharing = {};
    // The app's restart after a controller description changed.
    AppRestart* restart = nullptr;
    // The MIDI devices no controller claims, offered as new controllers.
    MidiEngine* midi = nullptr;
    // What the settings window's target-family pages show.
    SettingsClients settingsClients = {};

    // Gives the app the stored light, dark or automatic look.
    std::function<void()> applyAppearance{};

    // Neighbours this build may not have yet.
    KnobHUDMaker makeKnobHUD{};
    EngineFollowerMaker makeWheelOverlay{};
    // The Mackie display window: follows one more engine.
    std::function<void(ControlEngine&)> watchDAWDisplay{};
    std::function<void()> saveDiagnosticReport{};
    // Enumerates the MIDI devices again and re-binds the controllers.
    std::function<void()> rescanMIDI{};
    // The user's folder of device descriptions (the controller pages' "Edit Controls…").
    std::string devicesFolder{};
    // A learner for the pages that add and edit a learned controller; none: those pages are
    // not available.
    std::function<std::unique_ptr<ControllerLearner>()> makeLearner{};
    // Lets the web server's "open this control on the computer" reach the wiring.
    std::function<void(std::function<void(ControlEngine&, std::int64_t slot)>)> setEditOnMac{};
    // The built-in web server, for the General page's section.
    WebServer* web = nullptr;
    // The welcome window's permission row and login switch.
    const KeySender* keys = nullptr;
    // The inspector's target rows and press section, made for a window whose rows open the
    // settings window through `showSettingsPage`, record keys with the app's one recorder and
    // write what the UA Console learn row learns through `uaLearnWriter` (none: no learn row);
    // without it the inspector has neither.
    std::function<InspectorSlots(std::function<void(const SettingsPage&)> showSettingsPage,
                                 KeyRecorder& keyRecorder, UALearnWriter* uaLearnWriter)>
        inspectorSlots{};
    UALearnWriter* uaLearnWriter = nullptr;
    LoginService* loginService = nullptr;
};

}  // namespace veldrin
