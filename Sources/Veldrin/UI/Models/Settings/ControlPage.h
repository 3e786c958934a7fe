#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

// The settings window's pages of target families: the system volume, Spotify and the music
// player, UA
// Console, Live, the DAW over Mackie Control, Hue, RadioRA 2, OBS, MIDI Out, other apps, keys,
// shortcuts, commands and wheels. A page is known by its raw value (the case name); the kinds
// `none`, `app` and `shift` have no page.
enum class ControlPage {
    systemVolume,
    mediaApps,
    uaConsole,
    live,
    daw,
    hue,
    radioRA2,
    obs,
    midi,
    appLink,
    keyboard,
    shortcuts,
    commands,
    wheels,
};

struct ControlPageEntry {
    ControlPage value;
    std::string_view raw;
    std::string_view label;  // the page's title
    std::string_view blurb;
    // The page's target kinds, in order: never empty; a second kind only for the media apps.
    TargetKind firstKind;
    std::optional<TargetKind> secondKind;
};

template <>
struct EnumTable<ControlPage> {
    using P = ControlPage;
    using K = TargetKind;
    static constexpr std::array<ControlPageEntry, 14> entries{{
        {P::systemVolume, "systemVolume", "System Volume",
         "This computer's volume and mute, for whichever output is in use.", K::systemVolume,
         std::nullopt},
        // The title and blurb name the music player (see ControlPages::title).
        {P::mediaApps, "mediaApps", "Spotify & Music Player",
         "Spotify's and the music player's own volume; pressing plays or pauses. Both players "
         "are driven over MPRIS, with nothing to allow first.",
         K::spotifyVolume, K::appleMusicVolume},
        {P::uaConsole, "uaConsole", "UA Console",
         "Faders, sends, pan, mute and solo in UAD Console, with the rings following Console, "
         "and its meters.",
         K::uaConsole, std::nullopt},
        {P::live, "live", "Ableton Live",
         "The selected device's parameters by name, tracks' volume, pan, mute, solo and arm, "
         "meters and the transport in Ableton Live, through Veldrin's own control surface "
         "script.",
         K::live, std::nullopt},
        {P::daw, "daw", "DAW (Mackie Control)",
         "The tracks of any DAW that speaks Mackie Control (Ardour, REAPER, Bitwig…): faders, "
         "pan, mute, solo, arm and select, with their names and meters; and eight knobs for its "
         "MIDI learn.",
         K::daw, std::nullopt},
        {P::hue, "hue", "Philips Hue",
         "Brightness, color and temperature of Philips Hue lights and rooms; pressing turns "
         "them on and off.",
         K::hueLight, std::nullopt},
        {P::radioRA2, "radioRA2", "Lutron RadioRA 2",
         "Lutron RadioRA 2 lights and shades on knobs, and its keypads' buttons, through the "
         "Main Repeater; changes from keypads, the Lutron app or timers show on the rings.",
         K::radioRA2, std::nullopt},
        {P::obs, "obs", "OBS Studio",
         "Volumes and mutes in OBS Studio, streaming and recording, scenes, sources and "
         "filters, with its meters.",
         K::obs, std::nullopt},
        {P::midi, "midi", "MIDI Out",
         "MIDI to other apps that can learn it (rekordbox, Ableton Live, Resolume…) through "
         "the Veldrin MIDI port, with what they send back lighting the knobs.",
         K::midi, std::nullopt},
        {P::appLink, "appLink", "Other Apps",
         "Controls other apps on this computer offer by name (over Conduo): turning and pressing "
         "go to the app, and its values and states show on the knobs.",
         K::appLink, std::nullopt},
        {P::keyboard, "keyboard", "Keyboard Shortcuts",
         "Keys and media keys when you turn or press a knob, sent to whatever app is in "
         "front.",
         K::keyboard, std::nullopt},
        {P::shortcuts, "shortcuts", "Shortcuts",
         "Not on Linux: shortcuts are made and run by a Shortcuts app, and Linux has none, so "
         "a knob can't run one here. To run something when you turn or press a knob, use a "
         "command (the Commands page).",
         K::shortcut, std::nullopt},
        {P::commands, "commands", "Commands",
         "Runs shell commands (ssh included) when you turn or press a knob, and can read a "
         "level back for the ring.",
         K::command, std::nullopt},
        {P::wheels, "wheels", "Wheels",
         "An on-screen wheel of your own items (apps, shortcuts, keys, scenes…), audio "
         "outputs, running apps or the app switcher.",
         K::wheel, std::nullopt},
    }};
};
static_assert(isInDeclarationOrder<ControlPage>());

// What the sidebar and the pages show of a target-family page.
namespace ControlPages {

inline constexpr std::string_view kInDevelopmentTag = "In Development";
inline constexpr std::string_view kExperimentalTag = "Experimental";

// The page's title; the media apps' page names the music player where its name is known
// ("Spotify & Rhythmbox").
std::string title(ControlPage page);
std::string blurb(ControlPage page);
std::vector<TargetKind> kinds(ControlPage page);
// Every kind of the page is still in development (only RadioRA 2's).
bool isInDevelopment(ControlPage page);
// Some kind of the page is experimental.
bool isExperimental(ControlPage page);
// A knob icon string: Spotify's application icon for the media apps, else the first kind's
// default icon, else "dial.medium".
std::string_view icon(ControlPage page);
// "In Development", else "Experimental", else none.
std::optional<std::string_view> tag(ControlPage page);

// The pages the sidebar lists, in declaration order: pages in development only when
// `inDevelopment` is on.
std::vector<ControlPage> shown(bool inDevelopment);

}  // namespace ControlPages

}  // namespace veldrin
