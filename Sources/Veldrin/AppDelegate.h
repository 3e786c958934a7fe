#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AlsaMidiSystem.h"
#include "Platform/AvahiServiceBrowser.h"
#include "Platform/DBusNotificationBus.h"
#include "Platform/KeychainSecretStore.h"
#include "Platform/LinuxLocalPeers.h"
#include "Platform/LinuxSocketFactory.h"
#include "Platform/LocalFileSystem.h"
#include "Platform/MicroHttpdListener.h"
#include "Platform/MprisMediaPlayers.h"
#include "Platform/PulseAudioClient.h"
#include "Platform/PulseAudioOutputs.h"
#include "Platform/PulseMeterTaps.h"
#include "Platform/PulseOutputVolume.h"
#include "Platform/QtHttpClient.h"
#include "Platform/QtWebSocketClient.h"
#include "Platform/SystemRandomSource.h"
#include "Veldrin/AppAutoMapSources.h"
#include "Veldrin/AppLabelSources.h"
#include "Veldrin/AppTargetFactory.h"
#include "Veldrin/UI/Models/Settings/UAImportModel.h"
#include "Veldrin/UI/Shell/ShellServices.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"
#include "VeldrinCore/Targets/AppLink/AppLinkTargetFactory.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"
#include "VeldrinCore/Targets/Live/LiveScriptInstaller.h"
#include "VeldrinCore/Targets/Live/LiveTargetFactory.h"
#include "VeldrinCore/Targets/Local/AppAudioMeter.h"
#include "VeldrinCore/Targets/Local/LocalTargetFactory.h"
#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"
#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"
#include "VeldrinCore/Targets/Mackie/DAWTargetFactory.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/MidiOut/MidiOutTargetFactory.h"
#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"
#include "VeldrinCore/Targets/OBS/OBSAutoMapSources.h"
#include "VeldrinCore/Targets/OBS/OBSCatalog.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"
#include "VeldrinCore/Targets/OBS/OBSTargetFactory.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2TargetFactory.h"
#include "VeldrinCore/Targets/UA/UALearnSession.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"
#include "VeldrinCore/Targets/UA/UASoloWatcher.h"
#include "VeldrinCore/Targets/UA/UATargetFactory.h"
#include "VeldrinCore/Web/WebServer.h"

class QTimer;

namespace veldrin {

class DAWDisplayController;

class PlatformServices;

// What the app sets up at launch and keeps until it quits: the MIDI engine on the ALSA
// sequencer (started once), the secret store, the one-time settings migration and the device
// manager with its engines. The engines are made once the keyring has answered the start-up
// read of the secrets, or after a short bound when it is slow (a locked keyring waiting for
// its prompt), so start-up never waits on it. At quit every engine is stopped.
class AppDelegate {
  public:
    // The running app's own identifier; the development build's settings are copied once
    // into the defaults of any other identifier.
    static constexpr const char* kAppIdentifier = "veldrin.desktop";
    // How long start-up gives the keyring to answer before the engines are made anyway.
    static constexpr int kKeyringStartupMilliseconds = 3000;
    // The MPRIS name of the player that stands in for "Music", and the one used without it.
    static constexpr const char* kMusicPlayerKey = "mpris.musicPlayer";
    static constexpr const char* kDefaultMusicPlayer = "rhythmbox";

    explicit AppDelegate(PlatformServices& services);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Null while the build has no controller models, and until the engines are made.
    DeviceManager* devices() { return devices_.get(); }
    MidiEngine& midi() { return midi_; }
    // The device descriptions; its problems are those of the load at launch.
    DeviceProfiles& descriptions() { return descriptions_; }
    // Null while the build has no controller models.
    HueBridgeClient* hueClient() { return hueClient_.get(); }
    OBSClient& obs() { return obs_; }
    // OBS's input, scene-item and filter names, loaded when a screen asks.
    OBSCatalog& obsCatalog() { return obsCatalog_; }
    AbletonLive& live() { return live_; }
    UAMixerClient& uaMixer() { return uaMixer_; }
    UAMixerCatalog& uaCatalog() { return uaCatalog_; }
    UALearnSession& uaLearn() { return uaLearn_; }
    VirtualMIDIPort& virtualMIDIPort() { return virtualPort_; }
    // UA Midi Control's presets, for importing one with importUAMidiControlPreset().
    const UAMidiControlPresets& uaMidiControlPresets() const { return uaMidiControlPresets_; }
    MackieControl& mackie() { return mackie_; }
    // The built-in web server; null until the engines are made.
    WebServer* web() { return web_.get(); }
    // Null until the engines are made (it needs the secrets read at start-up).
    RadioRA2* radioRA2() { return radioRA2_.get(); }
    AppAudioMeter& appAudio() { return appAudio_; }
    FileSystem& files() { return fileSystem_; }
    // The UA Console catalogue and OBS's scene names, as the shared files' import reads them.
    const AutoMapSources& autoMapSources() const { return autoMapSources_; }

    // Returns once the engines are made: when the keyring has answered the start-up read of
    // the secrets, or after its bound. The loop runs meanwhile (later starts, signals).
    void waitForEngines();
    // What the tray item's wiring is given of the app's clients; null where there is none.
    ShellServices shellServices();
    // Quitting: an open app switcher is cancelled, then every engine is stopped in order.
    void shutdown();

  private:
    void startMidi();
    // The Mackie Control emulation starts at launch once it was ever used; without a
    // sequencer it stays off and says why in the log.
    void startMackieIfUsed();
    void startHueClient();
    void saveDiagnosticReport();
    // The OBS and RadioRA 2 clients follow the main engine's connection settings, which the
    // device manager shares with every other engine; each reconnects only when its own differ.
    void applyNetworkSettings(const NetworkSettings& network);
    // The secret-store accounts the configurations of `models` load at start-up.
    std::vector<std::string> startupSecretAccounts(const ControllerModels& models) const;
    void makeEngines();
    void logSummary() const;
    std::string musicPlayer() const;

    PlatformServices& services_;
    AlsaMidiSystem midiSystem_;
    LocalFileSystem fileSystem_;
    DeviceProfiles descriptions_;
    MidiEngine midi_;
    KeychainSecretStore secrets_;
    QtHttpClient http_;
    AvahiServiceBrowser serviceBrowser_;
    LinuxSocketFactory sockets_;
    QtWebSocketClient webSockets_;
    SystemRandomSource random_;
    // The Hue bridges' queues and event streams, shared by every engine's light targets.
    HueLightServices hueLights_;
    // The integrations' clients, one each for the whole app and shared by every engine; they
    // outlive the engines.
    OBSClient obs_;
    OBSCatalog obsCatalog_{obs_};
    AbletonLive live_;
    // Copies the app's own Live script (carried beside the device descriptions) into Live.
    LiveScriptInstaller liveScript_;
    UAMixerClient uaMixer_;
    UAMixerCatalog uaCatalog_;
    UASoloWatcher uaSolo_;
    // Learning a UA Console control; each run opens a private connection of its own.
    UALearnSession uaLearn_;
    // The names of the user's shortcuts for the inspector's shortcut choosers.
    ShortcutLibrary shortcutLibrary_;
    // The app's own virtual MIDI port for other apps, on an ALSA client of its own.
    AlsaMidiSystem virtualMidiSystem_;
    VirtualMIDIPort virtualPort_;
    UAMidiControlPresets uaMidiControlPresets_;
    UAImportModel uaImport_{uaMidiControlPresets_};
    // The Mackie Control emulation on its own sequencer client ("Veldrin MCU"), apart from
    // the controllers' one.
    AlsaMidiSystem mackieMidiSystem_;
    MackieControl mackie_;
    // Made with the engines: its factory login is read from the secrets fetched at start-up.
    std::unique_ptr<RadioRA2> radioRA2_;
    std::unique_ptr<HueBridgeClient> hueClient_;
    // The sound server and the media players: outputs, the system volume, per-app meters, and
    // the players' commands one at a time. Spotify ignores MPRIS volume: its stream is turned.
    PulseAudioClient sound_;
    PulseAudioOutputs audioOutputs_{sound_};
    PulseOutputVolume outputVolume_{sound_};
    PulseMeterTaps meterTaps_{sound_};
    AppAudioMeter appAudio_;
    MprisMediaPlayers players_;
    PlayerCommandRunner playerCommands_{players_};
    // What the Auto Map screens offer: UA channels and Hue resources, with OBS's scenes in front.
    AppAutoMapSources appAutoMapSources_;
    OBSAutoMapSources autoMapSources_;
    // The target factories, each handing the kinds it doesn't make to the next: shortcut,
    // command and keyboard targets, then RadioRA 2, then the app link, then OBS, then the
    // app's others (Hue).
    AppTargetFactory targetFactory_;
    OBSTargetFactory obsTargets_;
    // The app link: other apps' controls over the session bus and loopback, for every engine's
    // app-link targets (chained in front of OBS) and meters. Started at launch.
    DBusNotificationBus notificationBus_;
    LinuxLocalPeers localPeers_;
    conduo::DrainingConnections conduoDraining_;
    AppLink appLink_;
    AppLinkTargetFactory appLinkTargets_;
    std::unique_ptr<RadioRA2TargetFactory> radioRA2Targets_;
    std::unique_ptr<LocalTargetFactory> localTargets_;
    // In front of them: UA Console targets, then MIDI out and wheel targets.
    std::unique_ptr<UATargetFactory> uaTargets_;
    std::unique_ptr<MidiOutTargetFactory> midiOutTargets_;
    // In front of all the others: DAW (Mackie Control) targets, then Live targets.
    std::unique_ptr<LiveTargetFactory> liveTargets_;
    std::unique_ptr<DAWTargetFactory> dawTargets_;
    // The outside names of control labels, read from the integrations' clients.
    AppLabelSources labelSources_;
    ControllerModels models_;
    // How the one start of MIDI at launch went: the failure's text, or none.
    std::optional<MIDIError> midiFailure_;
    std::unique_ptr<QTimer> keyringBound_;
    bool enginesMade_ = false;
    std::unique_ptr<DeviceManager> devices_;
    // The Mackie display window, watching the engines; made with the shell's services.
    std::unique_ptr<DAWDisplayController> dawDisplay_;
    // The built-in web server over libmicrohttpd, made with the engines; it goes before them.
    MicroHttpdListener webListener_;
    std::unique_ptr<WebServer> web_;
    // Called once the engines are made, while start-up waits for them.
    std::function<void()> enginesReady_;
    bool shutDown_ = false;
};

}  // namespace veldrin
