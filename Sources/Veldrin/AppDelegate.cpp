#include "Veldrin/AppDelegate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>

#include "Platform/KeyFileStore.h"
#include "Platform/LinuxSystemInfo.h"
#include "Veldrin/BuiltInModels.h"
#include "Veldrin/PlatformServices.h"
#include "Veldrin/UI/Displays/DAWDisplayController.h"
#include "Veldrin/UI/Displays/KnobHUDController.h"
#include "Veldrin/UI/Displays/WheelOverlayController.h"
#include "Veldrin/UI/Inspector/InspectorChooserServices.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/OutsideKnobRows.h"
#include "Veldrin/UI/Models/Common/MusicPlayerName.h"
#include "Veldrin/UI/Shell/AppIconRenderer.h"
#include "Veldrin/UI/Shell/DiagnosticReportAction.h"
#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Model/AppIdentifiers.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"
#include "VeldrinCore/Targets/Local/PlayerCommandText.h"
#include "VeldrinCore/Targets/OBS/OBSServerSettings.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2FactoryLogin.h"

namespace veldrin {

AppDelegate::AppDelegate(PlatformServices& services)
    : services_(services),
      descriptions_(fileSystem_, builtInDescriptionsFolder()),
      midi_(midiSystem_, services.scheduler(), services.clock(), fileSystem_),
      hueLights_(http_, services.scheduler(), services.clock()),
      obs_(OBSClient::Services{
          webSockets_, services.scheduler(), fileSystem_, &services.workspace(),
          OBSServerSettings::configFolders(fileSystem_.homeFolder(),
                                           qEnvironmentVariable("XDG_CONFIG_HOME").toStdString())}),
      live_(AbletonLive::Dependencies{sockets_, services.scheduler(), services.clock()}),
      liveScript_(fileSystem_, bundledLiveScriptFolder(),
                  LiveScriptInstaller::scriptFolder(services.defaults(), fileSystem_.homeFolder())),
      uaMixer_(sockets_, services.scheduler(), random_),
      uaCatalog_(uaMixer_, services.defaults()),
      uaSolo_(uaMixer_, random_),
      uaLearn_(services.scheduler(),
               [this] {
                   return std::make_unique<UAMixerClient>(sockets_, services_.scheduler(), random_);
               }),
      shortcutLibrary_(services.processes()),
      virtualPort_(virtualMidiSystem_, services.defaults(), random_),
      uaMidiControlPresets_(fileSystem_, UAMidiControlPresets::defaultLocations(fileSystem_)),
      mackie_(MackieControl::Dependencies{mackieMidiSystem_, services.scheduler(),
                                          services.defaults()}),
      sound_(services.scheduler()),
      appAudio_(meterTaps_, services.scheduler(), services.clock(), services.defaults(), random_),
      players_(QDBusConnection::sessionBus(), &sound_, {{"spotify", "spotify"}}),
      appAutoMapSources_(uaCatalog_,
                         [this]() -> const HueBridgeClient* { return hueClient_.get(); }),
      autoMapSources_(obs_, &appAutoMapSources_),
      targetFactory_(hueLights_),
      obsTargets_(obs_, services.clock(), targetFactory_),
      localPeers_(services.linuxWorkspace()),
      conduoDraining_(services.scheduler()),
      appLink_(AppLink::Services{{notificationBus_, sockets_, services.scheduler(), conduoDraining_,
                                  localPeers_},
                                 services.defaults()},
               kAppIdentifier, std::string(VELDRIN_VERSION)),
      appLinkTargets_(appLink_, services.scheduler(), obsTargets_),
      keyringBound_(std::make_unique<QTimer>()) {
    startMidi();
    appLink_.start();
    if (!sound_.isConnected()) {
        services_.logger().notice(
            "The sound server isn't reachable ({}): no volume, outputs or meters until it is",
            publicText(sound_.failure()));
    }
    meterTaps_.setAlias(AppIdentifiers::appleMusic, musicPlayer());
    services_.linuxWorkspace().setAlias(AppIdentifiers::appleMusic, musicPlayer());
    MusicPlayerName::set(services_.linuxWorkspace().applicationName(AppIdentifiers::appleMusic));
    startMackieIfUsed();

    const TwisterDriverServices twister{midi_, services_.scheduler(), services_.clock(),
                                        services_.defaults()};
    const KKPluginDriverServices plugin{sockets_, services_.scheduler(),
                                        pluginSocketPath(fileSystem_)};
    models_ = builtInModels(twister, services_.workspace(), plugin, descriptions_.load());
    keyringBound_->setSingleShot(true);
    QObject::connect(keyringBound_.get(), &QTimer::timeout, [this] {
        services_.logger().notice(
            "The keyring hasn't answered yet; the controllers start without the secrets it "
            "holds");
        makeEngines();
    });
    keyringBound_->start(kKeyringStartupMilliseconds);
    secrets_.prefetch(startupSecretAccounts(models_), [this] { makeEngines(); });
}

// One Hue client for the whole app; the tray item's wiring writes its pairings into the main
// engine's connection settings, which the device manager shares with every other engine.
void AppDelegate::startHueClient() {
    hueClient_ = std::make_unique<HueBridgeClient>(
        HueBridgeClient::Dependencies{http_, serviceBrowser_, services_.scheduler(),
                                      services_.defaults(), LinuxSystemInfo().hostName()});
}

void AppDelegate::applyNetworkSettings(const NetworkSettings& network) {
    obs_.setSettings(OBSClient::Settings::from(network));
    if (radioRA2_) {
        radioRA2_->setSettings(RadioRA2::Settings{network.radioRA2Host, network.radioRA2User,
                                                  network.radioRA2Password});
    }
}

AppDelegate::~AppDelegate() {
    shutdown();
}

// The report on the desktop, shown in the file manager.
void AppDelegate::saveDiagnosticReport() {
    if (!devices_) return;
    const LinuxSystemInfo system;
    Diagnostics::Sources sources(services_.clock(), system, fileSystem_, midi_,
                                 services_.defaults());
    sources.log = &services_.logRing();
    sources.appVersion = std::string(VELDRIN_VERSION);
    sources.descriptionProblems = descriptions_.problems();
    DiagnosticReportAction::save(*devices_, hueClient_.get(), sources, services_.keys().isTrusted(),
                                 fileSystem_);
}

void AppDelegate::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Never leave Alt held down by an open switcher.
    services_.appSwitcher().close(false);
    if (!devices_) return;
    for (ControlEngine* engine : *devices_->engines()) engine->stop();
}

void AppDelegate::waitForEngines() {
    if (!enginesMade_) {
        QEventLoop loop;
        enginesReady_ = [&loop] { loop.quit(); };
        loop.exec();
        enginesReady_ = nullptr;
    }
    if (enginesMade_) return;
    // The wait ended by a quit (a signal): start without the secrets, and quit again once the
    // app's loop runs, so shutdown takes its normal path.
    makeEngines();
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

ShellServices AppDelegate::shellServices() {
    ShellServices shell{services_.defaults(), services_.scheduler(), services_.logger()};
    shell.devices = devices_.get();
    shell.labels = &labelSources_;
    shell.hue = hueClient_.get();
    shell.applyConnectionSettings = [this](const NetworkSettings& network) {
        applyNetworkSettings(network);
    };
    shell.mackie = &mackie_;
    shell.live = &live_;
    shell.uaChannelCount = [this] { return uaCatalog_.channels()->size(); };
    shell.uaCatalog = &uaCatalog_;
    shell.saveDiagnosticReport = [this] { saveDiagnosticReport(); };
    shell.web = web_.get();
    if (web_) {
        shell.setEditOnMac = [this](std::function<void(ControlEngine&, std::int64_t)> edit) {
            if (web_) web_->onEditOnMac = std::move(edit);
        };
    }
    shell.rescanMIDI = [this] { midi_.rescanEndpoints(); };
    shell.makeKnobHUD = [this](ControlEngine& engine, ShellServices::TitleSink showTitle) {
        return std::static_pointer_cast<void>(std::make_shared<KnobHUDController>(
            engine, services_.defaults(), services_.scheduler(), std::move(showTitle)));
    };
    if (devices_ && !dawDisplay_) {
        dawDisplay_ =
            std::make_unique<DAWDisplayController>(*devices_, mackie_, services_.scheduler());
    }
    if (dawDisplay_) {
        shell.watchDAWDisplay = [this](ControlEngine& engine) { dawDisplay_->watch(engine); };
    }
    shell.makeWheelOverlay = [this](ControlEngine& engine) {
        return std::static_pointer_cast<void>(std::make_shared<WheelOverlayController>(
            engine, services_.defaults(), services_.scheduler(), services_.clock()));
    };
    shell.devicesFolder = descriptions_.userFolder();
    shell.makeLearner = [this] {
        return std::make_unique<ControllerLearner>(midi_, descriptions_, random_);
    };
    shell.midi = &midi_;
    shell.settingsClients = {.mackie = &mackie_,
                             .live = &live_,
                             .liveScript = &liveScript_,
                             .obs = &obs_,
                             .radioRA2 = radioRA2_.get(),
                             .appLink = &appLink_,
                             .virtualPort = &virtualPort_,
                             .appAudio = &appAudio_,
                             .workspace = &services_.workspace(),
                             .uaCatalog = &uaCatalog_,
                             .uaImport = &uaImport_};
    shell.inspectorSlots = [this](std::function<void(const SettingsPage&)> showSettingsPage,
                                  KeyRecorder& keyRecorder, UALearnWriter* uaLearnWriter) {
        auto setup = std::make_shared<InspectorRowsSetup>();
        InspectorChooserServices choosers;
        choosers.hue = hueClient_.get();
        choosers.showSettingsPage = showSettingsPage;
        choosers.uaCatalog = &uaCatalog_;
        choosers.uaLearn = &uaLearn_;
        choosers.uaLearnWriter = uaLearnWriter;
        choosers.workspace = &services_.workspace();
        choosers.shortcuts = &shortcutLibrary_;
        choosers.keyRecorder = &keyRecorder;
        setup->choosers = choosers.choosers();
        setup->sources.uaChannel = [this](const std::string& path) {
            return uaCatalog_.channel(path);
        };
        setup->sources.hueResources = [this] {
            return hueClient_ ? *hueClient_->resources : std::vector<HueResource>{};
        };
        setup->sources.obsScenes = [this] { return *obs_.sceneList(); };
        setup->sources.obsCurrentScene = [this] { return *obs_.programScene(); };
        setup->sources.outputs = &audioOutputs_;
        setup->showSettingsPage = std::move(showSettingsPage);
        addOutsideKnobRows(*setup, {.mackie = &mackie_,
                                    .live = &live_,
                                    .obs = &obs_,
                                    .obsCatalog = &obsCatalog_,
                                    .radioRA2 = radioRA2_.get(),
                                    .appLink = &appLink_});
        setup->watch = [this](std::function<void()> changed) {
            std::vector<Connection> connections;
            auto call = [changed](const auto&) { changed(); };
            connections.push_back(uaCatalog_.channels().changed.connect(call));
            if (hueClient_) connections.push_back(hueClient_->resources.changed.connect(call));
            connections.push_back(obs_.sceneList().changed.connect(call));
            connections.push_back(obs_.programScene().changed.connect(call));
            return connections;
        };
        return makeInspectorSlots(std::move(setup));
    };
    return shell;
}

// The app runs on without MIDI devices when the sequencer cannot be opened; every engine
// keeps the same failure as its MIDI error, in words, and the log keeps the system's detail.
void AppDelegate::startMidi() {
    if (auto error = midi_.start()) {
        midiFailure_ = *error;
        services_.logger().error("MIDI is not available: {}", publicText(error->description()));
    }
}

void AppDelegate::startMackieIfUsed() {
    if (auto error = mackie_.startIfUsed()) {
        services_.logger().error("The Mackie Control emulation is not available: {} failed ({})",
                                 publicText(error->operation), publicText(error->reason));
    }
}

std::vector<std::string> AppDelegate::startupSecretAccounts(const ControllerModels& models) const {
    // The repeater's factory login, should the user have changed it.
    std::vector<std::string> accounts{RadioRA2FactoryLogin::kPasswordAccount};
    for (const auto& secret : NetworkSettings::secretFields) {
        accounts.emplace_back(secret.account);  // stored before they were kept per key
        for (const auto& model : models) {
            if (auto driver = model.makeDriver()) {
                accounts.push_back(ConfigurationStorage::secretAccount(driver->layout().configKey,
                                                                       secret.account));
            }
        }
    }
    return accounts;
}

void AppDelegate::makeEngines() {
    keyringBound_->stop();
    if (enginesMade_) return;
    enginesMade_ = true;
    radioRA2_ = std::make_unique<RadioRA2>(
        RadioRA2::Dependencies{sockets_, http_, services_.scheduler(),
                               RadioRA2FactoryLogin::load(services_.defaults(), secrets_), ""});
    radioRA2Targets_ = std::make_unique<RadioRA2TargetFactory>(*radioRA2_, services_.scheduler(),
                                                               services_.clock(), appLinkTargets_);
    localTargets_ = std::make_unique<LocalTargetFactory>(services_.scheduler(), services_.clock(),
                                                         services_.shortcuts(), services_.keys(),
                                                         *radioRA2Targets_);
    uaTargets_ =
        std::make_unique<UATargetFactory>(uaMixer_, uaSolo_, services_.clock(), *localTargets_);
    midiOutTargets_ = std::make_unique<MidiOutTargetFactory>(
        virtualPort_, services_.scheduler(),
        MidiOutTargetFactory::OBSUse{[this] { obs_.retain(); }, [this] { obs_.release(); }},
        *uaTargets_);
    localTargets_->setAudio(
        {&outputVolume_, &players_, &playerCommands_, "spotify", musicPlayer()});
    liveTargets_ = std::make_unique<LiveTargetFactory>(live_, services_.scheduler(),
                                                       services_.clock(), *midiOutTargets_);
    dawTargets_ = std::make_unique<DAWTargetFactory>(mackie_, services_.scheduler(),
                                                     services_.clock(), *liveTargets_);
    EngineServices engineServices{services_.scheduler(), services_.clock(), services_.defaults(),
                                  secrets_, *dawTargets_,
                                  // MIDI was started once at launch; every engine is told how
                                  // that went rather than starting it again.
                                  [this]() -> std::optional<std::string> {
                                      if (!midiFailure_) return std::nullopt;
                                      return midiFailure_->userText();
                                  }};
    engineServices.random = &random_;
    engineServices.shortcuts = &services_.shortcuts();
    engineServices.keys = &services_.keys();
    engineServices.appSwitcher = &services_.appSwitcher();
    engineServices.workspace = &services_.workspace();
    engineServices.obsScenes = &obs_;
    engineServices.obsMeters = &obs_;
    engineServices.live = &live_;
    engineServices.mackie = &mackie_;
    engineServices.uaMixer = &uaMixer_;
    engineServices.autoMapSources = &autoMapSources_;
    engineServices.appLink = &appLink_;
    engineServices.audioOutputs = &audioOutputs_;
    engineServices.appAudio = &appAudio_;
    devices_ = DeviceManager::make(models_, std::move(engineServices), midi_);
    if (devices_) {
        startHueClient();
        WebServer::Services webServices{services_.defaults(),
                                        secrets_,
                                        services_.scheduler(),
                                        services_.clock(),
                                        random_,
                                        webListener_,
                                        [] { return LinuxSystemInfo().hostName(); }};
        webServices.iconPNG = [] { return AppIconRenderer::png(32); };
        web_ = std::make_unique<WebServer>(*devices_, std::move(webServices));
        if (web_->error()->has_value()) {
            services_.logger().notice("The web pages aren't served: {}",
                                      publicText(**web_->error()));
        }
        labelSources_.setClients(
            {&uaCatalog_, hueClient_.get(), &live_, radioRA2_.get(), &appLink_, &mackie_});
    } else {
        services_.logger().notice("No controller models in this build");
    }
    logSummary();
    if (enginesReady_) enginesReady_();
}

// The configured "Music" player when it is a valid bus name part; none (empty) otherwise, and
// then its controls say they are not available.
std::string AppDelegate::musicPlayer() const {
    const std::string name =
        services_.defaults().stringValue(kMusicPlayerKey).value_or(kDefaultMusicPlayer);
    return PlayerCommandText::isPlayerName(name) ? name : std::string();
}

// One summary at start: the controllers and their devices, MIDI, and where things are kept.
void AppDelegate::logSummary() const {
    std::string controllers;
    if (devices_) {
        for (const ControlEngine* engine : *devices_->engines()) {
            if (!controllers.empty()) controllers += "; ";
            controllers +=
                engine->layout().deviceName + " (" + engine->connection()->summary() + ")";
        }
    }
    const std::string secretsPlace = secrets_.backend() == KeychainSecretStore::Backend::file
                                         ? secrets_.filePath()
                                     : secrets_.backend() ? "the keyring"
                                                          : "the keyring (not answering yet)";
    services_.logger().notice(
        "Started: controllers: {}; MIDI: {}; settings: {}; data: {}; secrets: {}",
        publicText(controllers.empty() ? std::string("none") : controllers),
        publicText(midiFailure_ ? "not available (" + midiFailure_->description() + ")"
                                : std::string("running")),
        publicText(KeyFileStore::configFolder()), publicText(fileSystem_.appDataFolder()),
        publicText(secretsPlace));
}

}  // namespace veldrin
