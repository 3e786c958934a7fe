#pragma once

#include <functional>
#include <optional>
#include <string>

namespace veldrin {

class AppAudioMeters;
class AppLinkMeters;
struct AppConfig;
class AppSwitcher;
class AudioOutputs;
class AutoMapSources;
class Clock;
class KeySender;
class KeyValueStore;
class LiveSession;
class MackieMeters;
class OBSMeters;
class OBSScenes;
class RandomSource;
class Scheduler;
class SecretStore;
class ShortcutRunner;
class TargetFactory;
class UAMixerValues;
class Workspace;

// What an engine needs of the world around it. A service left out is replaced by one that
// answers as its comment says; the engine's parts never see an absent one.
struct EngineServices {
    Scheduler& scheduler;
    const Clock& clock;
    KeyValueStore& defaults;
    SecretStore& secrets;
    TargetFactory& targetFactory;
    // Starts the process-wide MIDI engine; gives the failure's text when it cannot start.
    std::function<std::optional<std::string>()> startMidi;
    // Runs the user's shell commands and shortcuts; none: they report failure.
    ShortcutRunner* shortcuts = nullptr;
    // Opens applications; none: no application is found.
    Workspace* workspace = nullptr;
    // The desktop's application switcher; none: a switcher wheel drives nothing.
    AppSwitcher* appSwitcher = nullptr;
    // Posts key presses; none: key actions report that they are not available.
    KeySender* keys = nullptr;
    // The sound server's outputs; none: no output is offered or available.
    AudioOutputs* audioOutputs = nullptr;
    // OBS Studio's scenes; none: OBS counts as not connected.
    OBSScenes* obsScenes = nullptr;
    // What the Auto Map screens offer to map; none: nothing is offered.
    AutoMapSources* autoMapSources = nullptr;
    // New identifiers for scenes and setups; none: a generator seeded from the clock.
    RandomSource* random = nullptr;
    // Level and value sources of the meters and pans; none: nothing to follow there.
    UAMixerValues* uaMixer = nullptr;
    OBSMeters* obsMeters = nullptr;
    LiveSession* live = nullptr;
    MackieMeters* mackie = nullptr;
    AppLinkMeters* appLink = nullptr;
    AppAudioMeters* appAudio = nullptr;
    // The configuration to start from; none: the one stored under the layout's key.
    const AppConfig* startingConfig = nullptr;
};

}  // namespace veldrin
