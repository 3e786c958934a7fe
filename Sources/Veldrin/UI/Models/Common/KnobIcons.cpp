#include "Veldrin/UI/Models/Common/KnobIcons.h"

#include <array>
#include <utility>

#include "Veldrin/UI/Models/Common/IconAvailability.h"
#include "VeldrinCore/Model/AppIdentifiers.h"

namespace veldrin {

namespace {

using S = KnobIcons::Symbol;

KnobIcons::Group group(std::string name, std::vector<S> symbols) {
    return KnobIcons::Group{std::move(name), std::move(symbols)};
}

// Application ids other platforms use for the fixed entries and default icons, with the
// desktop entries that stand for them here.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kDesktopFileIDs{{
    {"com.spotify.client", AppIdentifiers::spotify},
    {"com.apple.Music", AppIdentifiers::appleMusic},
    {"com.obsproject.obs-studio", "com.obsproject.Studio.desktop"},
    {"com.ableton.live", "ableton-live.desktop"},
}};

}  // namespace

const std::vector<KnobIcons::Group>& KnobIcons::rawGroups() {
    static const std::vector<Group> groups{
        group("Speakers & listening",
              {
                  {"speaker.wave.2.fill", "Speaker"},
                  {"speaker.wave.3.fill", "Loud speaker"},
                  {"hifispeaker.fill", "Monitor"},
                  {"hifispeaker.2.fill", "Monitor pair"},
                  {"homepod.fill", "HomePod"},
                  {"homepod.2.fill", "HomePod pair"},
                  {"homepodmini.fill", "HomePod mini"},
                  {"headphones", "Headphones"},
                  {"airpodsmax", "Over-ear"},
                  {"airpods", "AirPods"},
                  {"airpods.pro", "AirPods Pro"},
                  {"earbuds", "Earbuds"},
                  {"beats.headphones", "Beats"},
                  {"hifireceiver.fill", "Receiver"},
                  {"amplifier", "Amp"},
                  {"tv.and.hifispeaker.fill", "TV audio"},
                  {"appletv.fill", "Apple TV"},
                  {"car.fill", "Car"},
                  {"airplayaudio", "AirPlay"},
                  {"radio.fill", "Radio"},
                  {"ear", "Listening"},
                  {"hearingdevice.ear", "Hearing"},
              }),
        group("Sources & instruments",
              {
                  {"mic.fill", "Microphone"},
                  {"mic.circle.fill", "Mic input"},
                  {"music.mic", "Vocal"},
                  {"music.note", "Music"},
                  {"music.note.list", "Playlist"},
                  {"music.quarternote.3", "Song"},
                  {"music.note.house.fill", "Home music"},
                  {"pianokeys", "Keys"},
                  {"pianokeys.inverse", "Synth"},
                  {"guitars.fill", "Guitar"},
                  {"metronome.fill", "Metronome"},
                  {"tuningfork", "Tuning"},
                  {"waveform", "Waveform"},
                  {"waveform.circle.fill", "Audio"},
                  {"recordingtape", "Tape"},
                  {"opticaldisc.fill", "CD"},
                  {"cable.connector", "Line in"},
                  {"dot.radiowaves.left.and.right", "Wireless"},
                  {"antenna.radiowaves.left.and.right", "Stream"},
                  {"shareplay", "SharePlay"},
                  {"laptopcomputer", "Laptop"},
                  {"desktopcomputer", "Computer"},
                  {"iphone", "Phone"},
                  {"ipad", "Tablet"},
              }),
        group("Mixing",
              {
                  {"slider.horizontal.3", "Mixer"},
                  {"slider.vertical.3", "Faders"},
                  {"dial.low.fill", "Dial low"},
                  {"dial.medium.fill", "Dial"},
                  {"dial.high.fill", "Dial high"},
                  {"waveform.path", "Effect"},
              }),
        group("Lights & home",
              {
                  {"lightbulb.fill", "Light"},
                  {"lamp.floor.fill", "Floor lamp"},
                  {"lamp.desk.fill", "Desk lamp"},
                  {"lamp.ceiling.fill", "Ceiling light"},
                  {"light.strip.2.fill", "Light strip"},
                  {"sun.max.fill", "Bright"},
                  {"moon.fill", "Night"},
                  {"sparkles", "Scene"},
                  {"fan.fill", "Fan"},
                  {"powerplug.fill", "Plug"},
                  {"house.fill", "Home"},
                  {"sofa.fill", "Living room"},
                  {"bed.double.fill", "Bedroom"},
              }),
        group("Media & apps",
              {
                  {"play.fill", "Play"},
                  {"playpause.fill", "Play/Pause"},
                  {"record.circle", "Record"},
                  {"film", "Video"},
                  {"tv.fill", "TV"},
                  {"display", "Display"},
                  {"camera.fill", "Camera"},
                  {"video.fill", "Call"},
                  {"gamecontroller.fill", "Game"},
                  {"keyboard", "Keyboard"},
                  {"globe", "Web"},
                  {"message.fill", "Messages"},
              }),
        group("General",
              {
                  {"star.fill", "Star"},
                  {"heart.fill", "Heart"},
                  {"bolt.fill", "Bolt"},
                  {"flame.fill", "Flame"},
                  {"bell.fill", "Bell"},
                  {"timer", "Timer"},
                  {"flag.fill", "Flag"},
                  {"gearshape.fill", "Gear"},
                  {"circle.fill", "Dot"},
                  {"square.fill", "Square"},
                  {"triangle.fill", "Triangle"},
                  {"diamond.fill", "Diamond"},
              }),
    };
    return groups;
}

const std::vector<KnobIcons::Symbol>& KnobIcons::apps() {
    static const std::vector<Symbol> entries{
        {"app:com.spotify.client", "Spotify"},
        {"app:com.apple.Music", "Music"},
    };
    return entries;
}

std::string KnobIcons::name(std::string_view icon) {
    for (const Group& catalogGroup : rawGroups()) {
        for (const Symbol& entry : catalogGroup.symbols) {
            if (entry.symbol == icon) return std::string(entry.name);
        }
    }
    for (const Symbol& entry : apps()) {
        if (entry.symbol == icon) return std::string(entry.name);
    }
    return std::string(icon);
}

std::string KnobIcons::desktopFileID(std::string_view id) {
    for (const auto& [bundleID, desktopID] : kDesktopFileIDs) {
        if (id == bundleID) return std::string(desktopID);
    }
    return std::string(id);
}

std::optional<std::string_view> KnobIcons::appID(std::string_view icon) {
    if (!icon.starts_with(kAppPrefix)) return std::nullopt;
    return icon.substr(kAppPrefix.size());
}

const std::vector<KnobIcons::Group>& KnobIcons::groups() {
    if (groups_) return *groups_;
    std::vector<Group> offered;
    Group installedApps{"Apps", {}};
    for (const Symbol& entry : apps()) {
        const auto id = appID(entry.symbol);
        if (id && availability_.hasApp(*id)) installedApps.symbols.push_back(entry);
    }
    if (!installedApps.symbols.empty()) offered.push_back(std::move(installedApps));
    for (const Group& catalogGroup : rawGroups()) {
        Group available{catalogGroup.name, {}};
        for (const Symbol& entry : catalogGroup.symbols) {
            if (availability_.hasSymbol(entry.symbol)) available.symbols.push_back(entry);
        }
        if (!available.symbols.empty()) offered.push_back(std::move(available));
    }
    groups_ = std::move(offered);
    return *groups_;
}

}  // namespace veldrin
