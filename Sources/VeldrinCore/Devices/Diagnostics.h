#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrin {

class Clock;
class DeviceManager;
class FileSystem;
class KeyValueStore;
class LogRing;
class MidiEngine;
class SystemInfo;
struct EncoderMapping;

// The text of the diagnostic report a user sends when asking for help: the app and computer,
// the MIDI devices, every controller engine with its mappings, the user's device description
// files, the integrations and the last 15 minutes of the engine's log. It reads state and
// changes nothing. No secret appears in it: the connection settings' passwords and keys are
// never written, and any occurrence of one (in a log line, a file or an extra line) is
// replaced by "<redacted>".
class Diagnostics {
  public:
    static constexpr int kMaxLogLines = 400;
    static constexpr const char* kRedacted = "<redacted>";

    // The states of the integrations, as their clients report them.
    struct Integrations {
        std::string liveScriptState = "missing";  // missing, outdated or installed
        bool liveConnected = false;
        int mackieExtenders = 0;
        bool mackieOnline = false;
        std::string obsState = "idle";                      // the client's state in text form
        std::optional<std::string> audioCapturePermission;  // none: "unknown"
        bool uaConnected = false;
        int uaChannels = 0;
    };

    // Where the report's facts come from.
    struct Sources {
        Sources(const Clock& clockSource, const SystemInfo& systemInfo,
                const FileSystem& fileSystem, const MidiEngine& midiEngine,
                const KeyValueStore& userDefaults)
            : clock(clockSource),
              system(systemInfo),
              files(fileSystem),
              midi(midiEngine),
              defaults(userDefaults) {}

        const Clock& clock;
        const SystemInfo& system;
        const FileSystem& files;
        const MidiEngine& midi;
        const KeyValueStore& defaults;
        const LogRing* log = nullptr;  // null: the log isn't available
        std::optional<std::string> appVersion;
        std::optional<std::string> appBuild;
        Integrations integrations;
        // Skipped device description files, one text each, in load order.
        std::vector<std::string> descriptionProblems;
    };

    // The whole report; `extras` end the integrations section unchanged.
    static std::string report(const DeviceManager& devices, const std::vector<std::string>& extras,
                              const Sources& sources);

    // One mapping in one line, e.g. "daw (turn volume, press mute, strip 3)" or "locked".
    static std::string describe(const EncoderMapping& mapping);

    // The engine's log lines of the 15 minutes before now, at most the newest 400, oldest first.
    static std::string recentLog(const Sources& sources);
};

}  // namespace veldrin
