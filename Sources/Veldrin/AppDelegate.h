#pragma once

#include <memory>

#include "Platform/AlsaMidiSystem.h"
#include "Platform/KeychainSecretStore.h"
#include "Platform/LocalFileSystem.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/UnavailableTargetFactory.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Targets/Local/LocalTargetFactory.h"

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

  private:
    void startMidi();

    PlatformServices& services_;
    AlsaMidiSystem midiSystem_;
    LocalFileSystem fileSystem_;
    MidiEngine midi_;
    KeychainSecretStore secrets_;
    UnavailableTargetFactory targetFactory_;
    LocalTargetFactory localTargets_;
    std::unique_ptr<DeviceManager> devices_;
};

}  // namespace veldrin
