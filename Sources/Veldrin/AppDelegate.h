#pragma once

#include <memory>

#include "Platform/AlsaMidiSystem.h"
#include "Platform/AvahiServiceBrowser.h"
#include "Platform/KeychainSecretStore.h"
#include "Platform/LocalFileSystem.h"
#include "Platform/QtHttpClient.h"
#include "Veldrin/AppTargetFactory.h"
#include "Veldrin/UI/Models/LabelSources.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"

namespace veldrin {

class PlatformServices;

// What the app sets up at launch and keeps until it quits: the MIDI engine on the ALSA
// sequencer, the secret store, the one-time settings migration and the device manager with
// its engines. At quit every engine is stopped.
class AppDelegate {
  public:
    // The running app's own identifier; the development build's settings are copied once
    // into the defaults of any other identifier.
    static constexpr const char* kAppIdentifier = "veldrin.desktop";

    explicit AppDelegate(PlatformServices& services);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Null while the build has no controller models.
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
    // The outside names of control labels; integrations not built yet answer "not known".
    LabelSources labelSources_;
    std::unique_ptr<DeviceManager> devices_;
    std::unique_ptr<HueBridgeClient> hueClient_;
    Connection enginesChanged_;
};

}  // namespace veldrin
