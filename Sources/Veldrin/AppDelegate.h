#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AlsaMidiSystem.h"
#include "Platform/AvahiServiceBrowser.h"
#include "Platform/KeychainSecretStore.h"
#include "Platform/LocalFileSystem.h"
#include "Platform/QtHttpClient.h"
#include "Platform/SystemRandomSource.h"
#include "Veldrin/AppTargetFactory.h"
#include "Veldrin/UI/Models/LabelSources.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"

#include "VeldrinCore/Targets/Local/LocalTargetFactory.h"

class QTimer;

namespace veldrin {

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

  private:
    void startMidi();
    void labelControls(const std::vector<ControlEngine*>& engines);
    void startHueClient(ControlEngine& main);
    // The secret-store accounts the configurations of `models` load at start-up.
    std::vector<std::string> startupSecretAccounts(const ControllerModels& models) const;
    void makeEngines();
    void logSummary() const;

    PlatformServices& services_;
    AlsaMidiSystem midiSystem_;
    LocalFileSystem fileSystem_;
    DeviceProfiles descriptions_;
    MidiEngine midi_;
    KeychainSecretStore secrets_;
    QtHttpClient http_;
    AvahiServiceBrowser serviceBrowser_;
    // The Hue bridges' queues and event streams, shared by every engine's light targets.
    HueLightServices hueLights_;
    AppTargetFactory targetFactory_;
    // Shortcut, command and keyboard targets in front of the app's other targets.
    LocalTargetFactory localTargets_;
    // The outside names of control labels; integrations not built yet answer "not known".
    LabelSources labelSources_;
    SystemRandomSource random_;
    ControllerModels models_;
    // How the one start of MIDI at launch went: the failure's text, or none.
    std::optional<std::string> midiFailure_;
    std::unique_ptr<QTimer> keyringBound_;
    bool enginesMade_ = false;
    std::unique_ptr<DeviceManager> devices_;
    std::unique_ptr<HueBridgeClient> hueClient_;
    Connection enginesChanged_;
};

}  // namespace veldrin
