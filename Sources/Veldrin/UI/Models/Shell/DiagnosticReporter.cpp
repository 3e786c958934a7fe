#include "Veldrin/UI/Models/Shell/DiagnosticReporter.h"

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Midi/MIDILogFormat.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/FileSystem.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin::DiagnosticReporter {

Facts facts(const DeviceManager& devices, const HueBridgeClient* hue, bool accessibilityGranted,
            const KeyValueStore& defaults) {
    Facts result;
    result.huePaired = isHuePaired(devices.main().config().network);
    if (hue) {
        for (const auto& resource : hue->resources.get()) {
            if (resource.kind == HueResource::Kind::light) ++result.hueLights;
        }
        result.hueRooms = hue->rooms().size();
        result.hueZones = hue->zones().size();
    }
    result.accessibilityGranted = accessibilityGranted;
    result.showsFeaturesInDevelopment = defaults.boolValue("showInDevelopment").value_or(false);
    result.loggingMIDI = devices.isLoggingMIDI().get();
    return result;
}

std::vector<std::string> extraLines(const Facts& facts) {
    std::vector<std::string> lines;
    lines.push_back("Philips Hue: " + std::string(facts.huePaired ? "paired" : "not paired") +
                    ", " + std::to_string(facts.hueLights) + " lights, " +
                    std::to_string(facts.hueRooms) + " rooms, " + std::to_string(facts.hueZones) +
                    " zones");
    lines.push_back(std::string("Keys sent through XTEST: ") +
                    (facts.accessibilityGranted ? "allowed" : "not allowed"));
    lines.push_back(std::string("Settings \u203A General \u203A Show features in development: ") +
                    (facts.showsFeaturesInDevelopment ? "on" : "off"));
    if (facts.loggingMIDI) lines.emplace_back("A MIDI log is being recorded.");
    return lines;
}

std::string fileName(double date, int secondsFromUTC, int copy) {
    std::string name = "Veldrin Diagnostic Report " + fileNameTimestamp(date, secondsFromUTC);
    if (copy > 1) name += " (" + std::to_string(copy) + ")";
    return name + ".txt";
}

SaveResult save(const std::string& report, FileSystem& files, const Clock& clock) {
    const std::string folder = files.desktopFolder();
    const double date = clock.date();
    const int offset = clock.secondsFromUTC(date);
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const std::string name = fileName(date, offset, copy);
        const auto failure = files.writeNewFile(folder, name, report);
        if (!failure) return Saved{folder + "/" + name};
        if (failure->reason != FileSystem::CreateFailure::alreadyExists) {
            return Failed{failure->description};
        }
    }
    return Failed{"Too many reports were saved in the same second."};
}

}  // namespace veldrin::DiagnosticReporter
