#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"

#include <array>

#include "Veldrin/UI/Models/Common/MusicPlayerName.h"

namespace veldrin::TargetKindDisplay {

namespace {

struct Entry {
    TargetKind kind;
    std::string_view shortLabel;
    std::string_view symbol;  // empty: no symbol
};

// In declaration order, so a kind indexes its entry. Application icons carry the ids the
// stored icon strings use; `KnobIcons::desktopFileID` finds the desktop entry for them.
constexpr std::array<Entry, 18> kEntries{{
    {TargetKind::none, "Unassigned", ""},
    {TargetKind::systemVolume, "System Volume", "speaker.wave.2.fill"},
    {TargetKind::spotifyVolume, "Spotify", "app:com.spotify.client"},
    {TargetKind::appleMusicVolume, "", "app:com.apple.Music"},  // the player's name
    {TargetKind::uaConsole, "UA Console", "slider.vertical.3"},
    {TargetKind::keyboard, "Keyboard", "keyboard"},
    {TargetKind::shortcut, "Shortcut", "square.stack.3d.up.fill"},
    {TargetKind::hueLight, "Hue", "lightbulb.fill"},
    {TargetKind::command, "Command", "terminal"},
    {TargetKind::wheel, "Wheel", "chart.pie"},
    {TargetKind::obs, "OBS", "app:com.obsproject.obs-studio"},
    {TargetKind::midi, "MIDI", "cable.connector.horizontal"},
    {TargetKind::daw, "DAW", "music.quarternote.3"},
    {TargetKind::live, "Live", "app:com.ableton.live"},
    {TargetKind::radioRA2, "RadioRA 2", "lamp.ceiling.fill"},
    {TargetKind::app, "Veldrin", "star.circle"},
    {TargetKind::shift, "Shift", "shift"},
    {TargetKind::appLink, "App", "link"},
}};

constexpr bool isInKindOrder() {
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (static_cast<std::size_t>(kEntries[i].kind) != i) return false;
    }
    return kEntries.size() == EnumTable<TargetKind>::entries.size();
}
static_assert(isInKindOrder());

const Entry& entry(TargetKind kind) {
    return kEntries[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string_view shortLabel(TargetKind kind) {
    if (kind == TargetKind::appleMusicVolume) return MusicPlayerName::shown();
    return entry(kind).shortLabel;
}

std::string label(TargetKind kind) {
    if (kind == TargetKind::appleMusicVolume) {
        if (const auto name = MusicPlayerName::desktopName()) return std::string(*name) + " Volume";
    }
    return std::string(veldrin::label(kind));
}

std::string padLabel(TargetKind kind) {
    switch (kind) {
        case TargetKind::systemVolume:
            return "System Mute";
        case TargetKind::spotifyVolume:
            return "Spotify Play/Pause";
        case TargetKind::appleMusicVolume:
            return std::string(MusicPlayerName::shown()) + " Play/Pause";
        default:
            return label(kind);
    }
}

std::string_view shortLabel(TargetKind kind, bool onPad) {
    if (onPad && kind == TargetKind::systemVolume) return "Mute";
    return shortLabel(kind);
}

std::optional<std::string_view> defaultSymbol(TargetKind kind) {
    const std::string_view symbol = entry(kind).symbol;
    if (symbol.empty()) return std::nullopt;
    return symbol;
}

std::string_view menuMark(TargetKind kind) {
    if (unavailableReason(kind)) return " (Not on Linux)";
    if (isInDevelopment(kind)) return " (In Development)";
    if (isExperimental(kind)) return " (Experimental)";
    return "";
}

std::optional<std::string_view> unavailableReason(TargetKind kind) {
    if (kind != TargetKind::shortcut) return std::nullopt;
    return "Shortcuts are made and run by a Shortcuts app, and Linux has none. To run something "
           "when a knob turns or is pressed, choose Command: it runs a shell command.";
}

}  // namespace veldrin::TargetKindDisplay
