#include "Veldrin/UI/Models/Settings/DAWSettingsModel.h"

#include <algorithm>

#include "VeldrinCore/Targets/Mackie/MackieControl.h"

namespace veldrin {
namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

std::string extendersText(int count, int trackCount) {
    if (count == 0) return "None (" + std::to_string(trackCount) + " tracks)";
    return std::to_string(count) + " (" + std::to_string(trackCount) + " tracks)";
}

int vpotIndex(const std::optional<MackieSurface::Assignment>& lit) {
    // Before the DAW lights an assignment the menu shows Pan.
    const auto assignment = lit.value_or(MackieSurface::Assignment::pan);
    const auto& options = DAWSettingsModel::kVPotOptions;
    const auto found = std::find_if(options.begin(), options.end(), [&](const auto& option) {
        return option.assignment == assignment;
    });
    return static_cast<int>(found - options.begin());
}

}  // namespace

DAWSettingsModel::DAWSettingsModel(MackieControl& mackie) : mackie_(mackie) {}

SettingsStatus DAWSettingsModel::status(bool isOnline, const std::vector<int>& offlineExtenders) {
    if (!isOnline) return {StatusDot::off, "Waiting for the DAW"};
    if (offlineExtenders.empty()) return {StatusDot::green, "Connected"};
    std::vector<std::string> numbers;
    for (int extender : offlineExtenders) numbers.push_back(std::to_string(extender));
    return {StatusDot::orange, "Connected; waiting for extender " + joined(numbers, ", ")};
}

DAWSettingsModel::Shown DAWSettingsModel::shown() const {
    Shown shown;
    shown.isOnline = mackie_.isOnline();
    shown.status = status(shown.isOnline, mackie_.offlineExtenders());
    shown.extenderCount = *mackie_.extenderCount();
    shown.extendersText = extendersText(shown.extenderCount, mackie_.trackCount());
    shown.canAddExtender = shown.extenderCount < MackieControl::maxExtenders;
    shown.canRemoveExtender = shown.extenderCount > 0;
    if (shown.isOnline) {
        shown.vpotIndex = vpotIndex(*mackie_.surface(0).assignment);
        shown.trackLines = trackLines();
    }
    shown.setupSteps = setupSteps();
    return shown;
}

Connection DAWSettingsModel::observe(std::function<void()> handler) {
    return mackie_.changed.connect(std::move(handler));
}

void DAWSettingsModel::appeared() {
    // A failure (no sequencer) leaves the emulation unstarted and is tried again next time;
    // the page keeps saying that it waits for the DAW.
    (void)mackie_.start();
}

void DAWSettingsModel::setExtenderCount(int count) {
    mackie_.setExtenderCount(count);
}

void DAWSettingsModel::navigate(Navigation navigation) {
    mackie_.mainSurface().navigate(navigation);
}

void DAWSettingsModel::assign(Assignment assignment) {
    mackie_.mainSurface().assign(assignment);
}

void DAWSettingsModel::cursor(Cursor cursor) {
    mackie_.mainSurface().cursor(cursor);
}

void DAWSettingsModel::nameValue() {
    mackie_.mainSurface().nameValue();
}

// One line per unit in use: its eight tracks as "<number> <name>", "—" for a name the DAW
// has not sent, three spaces apart.
std::vector<std::string> DAWSettingsModel::trackLines() const {
    std::vector<std::string> lines;
    const int stripCount = MackieSurface::stripCount;
    for (int unit = 0; unit <= *mackie_.extenderCount(); ++unit) {
        std::vector<std::string> entries;
        for (int track = unit * stripCount + 1; track <= (unit + 1) * stripCount; ++track) {
            const std::string name = mackie_.name(track);
            entries.push_back(std::to_string(track) + " " + (name.empty() ? "—" : name));
        }
        lines.push_back(joined(entries, "   "));
    }
    return lines;
}

std::vector<std::string> DAWSettingsModel::setupSteps() const {
    std::vector<std::string> steps{
        "In Edit › Preferences › Control Surfaces, tick Mackie, then double-click it: choose "
        "Mackie Control Universal Pro as the device, and have the surface receive MIDI from and "
        "send MIDI to " +
        std::string(MackieControl::kPortName) + "."};
    const int count = *mackie_.extenderCount();
    if (count >= 1) {
        std::vector<std::string> ports;
        for (int n = 1; n <= count; ++n) ports.push_back(MackieControl::portName(n));
        steps.push_back(
            "With extenders, choose a device with as many extenders and the main unit on the "
            "left, and give the extenders, left to right, the ports " +
            joined(ports, ", ") + " (tracks count left to right).");
    }
    return steps;
}

}  // namespace veldrin
