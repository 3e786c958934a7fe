#include "Veldrin/UI/Models/Common/SymbolIcons.h"

#include <algorithm>
#include <array>
#include <utility>

namespace veldrin::SymbolIcons {

namespace {

// Symbol names the app uses, sorted, with the freedesktop icon-theme names that stand for
// them. Symbols without a fitting theme icon are left out on purpose.
constexpr std::array<std::pair<std::string_view, std::string_view>, 78> kIcons{{
    {"airpods", "audio-headset"},
    {"airpods.pro", "audio-headset"},
    {"airpodsmax", "audio-headphones"},
    {"amplifier", "audio-card"},
    {"antenna.radiowaves.left.and.right", "network-wireless"},
    {"beats.headphones", "audio-headphones"},
    {"bell.fill", "preferences-system-notifications"},
    {"bell.slash.fill", "notifications-disabled"},
    {"bolt.fill", "battery-full-charging"},
    {"cable.connector", "audio-input-line"},
    {"camera.fill", "camera-photo"},
    {"chart.pie", "view-pie-chart"},
    {"checkmark", "object-select"},
    {"circle.fill", "media-record"},
    {"desktopcomputer", "computer"},
    {"dial.high.fill", "audio-volume-high"},
    {"dial.low.fill", "audio-volume-low"},
    {"dial.medium.fill", "audio-volume-medium"},
    {"display", "video-display"},
    {"dot.radiowaves.left.and.right", "network-wireless"},
    {"earbuds", "audio-headset"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"film", "video-x-generic"},
    {"flag.fill", "emblem-important"},
    {"gamecontroller.fill", "input-gaming"},
    {"gearshape.fill", "preferences-system"},
    {"globe", "web-browser"},
    {"headphones", "audio-headphones"},
    {"heart.fill", "emblem-favorite"},
    {"hifireceiver.fill", "audio-card"},
    {"hifispeaker.2.fill", "audio-speakers"},
    {"hifispeaker.fill", "audio-speakers"},
    {"house.fill", "go-home"},
    {"ipad", "computer-tablet"},
    {"iphone", "phone"},
    {"keyboard", "input-keyboard"},
    {"lamp.ceiling.fill", "display-brightness"},
    {"laptopcomputer", "computer-laptop"},
    {"lightbulb.fill", "display-brightness"},
    {"link", "insert-link"},
    {"lock.fill", "changes-prevent"},
    {"message.fill", "mail-message-new"},
    {"metronome.fill", "appointment-soon"},
    {"mic.circle.fill", "audio-input-microphone"},
    {"mic.fill", "audio-input-microphone"},
    {"mic.slash.fill", "microphone-sensitivity-muted"},
    {"moon.fill", "weather-clear-night"},
    {"music.mic", "audio-input-microphone"},
    {"music.note", "audio-x-generic"},
    {"music.note.list", "view-media-playlist"},
    {"music.quarternote.3", "audio-x-generic"},
    {"opticaldisc.fill", "media-optical"},
    {"pianokeys", "audio-x-generic"},
    {"play.fill", "media-playback-start"},
    {"playpause.fill", "media-playback-pause"},
    {"powerplug.fill", "ac-adapter"},
    {"radio.fill", "audio-x-generic"},
    {"record.circle", "media-record"},
    {"recordingtape", "media-tape"},
    {"shift", "go-up"},
    {"shift.fill", "go-up"},
    {"slider.horizontal.3", "preferences-system"},
    {"slider.vertical.3", "multimedia-volume-control"},
    {"sparkles", "starred"},
    {"speaker.slash.fill", "audio-volume-muted"},
    {"speaker.wave.2.fill", "audio-volume-medium"},
    {"speaker.wave.3.fill", "audio-volume-high"},
    {"square.fill", "media-playback-stop"},
    {"square.stack.3d.up.fill", "view-app-grid"},
    {"star.circle", "starred"},
    {"star.fill", "starred"},
    {"sun.max.fill", "weather-clear"},
    {"terminal", "utilities-terminal"},
    {"timer", "alarm"},
    {"tv.fill", "video-display"},
    {"video.fill", "camera-video"},
    {"video.slash.fill", "camera-disabled"},
    {"waveform", "audio-x-generic"},
}};

constexpr bool isSorted() {
    for (std::size_t i = 1; i < kIcons.size(); ++i) {
        if (!(kIcons[i - 1].first < kIcons[i].first)) return false;
    }
    return true;
}
static_assert(isSorted(), "the symbol table is searched by bisection");

}  // namespace

std::optional<std::string_view> themeIconName(std::string_view symbol) {
    const auto found = std::lower_bound(
        kIcons.begin(), kIcons.end(), symbol,
        [](const auto& entry, std::string_view name) { return entry.first < name; });
    if (found == kIcons.end() || found->first != symbol) return std::nullopt;
    return found->second;
}

}  // namespace veldrin::SymbolIcons
