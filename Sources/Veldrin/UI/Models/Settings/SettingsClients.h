#pragma once

namespace veldrin {

class AbletonLive;
class AppAudioMeter;
class AppLink;
class LiveScriptInstaller;
class MackieControl;
class OBSClient;
class RadioRA2;
class UAImportModel;
class UAMixerCatalog;
class VirtualMIDIPort;
class Workspace;

// The app-wide clients the target families' pages show and drive, each made once at start-up;
// null where this build or run has none (that family's page then says it isn't available).
struct SettingsClients {
    MackieControl* mackie = nullptr;
    AbletonLive* live = nullptr;
    // Installs the app's copy of Live's control-surface script.
    LiveScriptInstaller* liveScript = nullptr;
    OBSClient* obs = nullptr;
    RadioRA2* radioRA2 = nullptr;
    AppLink* appLink = nullptr;
    VirtualMIDIPort* virtualPort = nullptr;
    AppAudioMeter* appAudio = nullptr;
    // Launches applications (OBS) and quits them (UA Midi Control).
    Workspace* workspace = nullptr;
    // UAD Console's channels, and the import of UA Midi Control's preset kept for the app's run.
    UAMixerCatalog* uaCatalog = nullptr;
    UAImportModel* uaImport = nullptr;
};

}  // namespace veldrin
