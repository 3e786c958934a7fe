#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace veldrin {

class Clock;
class DeviceManager;
class FileSystem;
class HueBridgeClient;
class KeyValueStore;

// The diagnostic report a user saves on the desktop for whoever helps them: the lines only
// the app knows, added to the engine's report, and the dated file the report is written to.
namespace DiagnosticReporter {

inline constexpr const char* kFailureMessage = "Couldn't save the report";
// Reports saved within one second get " (2)", " (3)", … rather than replacing each other.
inline constexpr int kMaxCopies = 100;

// What the extra lines say.
struct Facts {
    bool huePaired = false;
    std::size_t hueLights = 0;
    std::size_t hueRooms = 0;
    std::size_t hueZones = 0;
    bool accessibilityGranted = false;  // the key sender may send keys
    bool showsFeaturesInDevelopment = false;
    bool loggingMIDI = false;
};

// Hue from the main engine's connection settings and the client's resources (no client: none
// known), development features from "showInDevelopment", the MIDI log from the device manager.
Facts facts(const DeviceManager& devices, const HueBridgeClient* hue, bool accessibilityGranted,
            const KeyValueStore& defaults);

// The lines placed before the report's recent log, in order.
std::vector<std::string> extraLines(const Facts& facts);

// "Veldrin Diagnostic Report yyyy-MM-dd HH.mm.ss.txt" in local time; a `copy` above 1 adds
// " (copy)" before the extension.
std::string fileName(double date, int secondsFromUTC, int copy = 1);

struct Saved {
    std::string path;
};
struct Failed {
    std::string description;  // the write error, shown under `kFailureMessage`
};
using SaveResult = std::variant<Saved, Failed>;

// Writes `report` as a new file in the desktop folder, whole or not at all, named after the
// clock's local date and time; never replaces a file.
SaveResult save(const std::string& report, FileSystem& files, const Clock& clock);

}  // namespace DiagnosticReporter

}  // namespace veldrin
