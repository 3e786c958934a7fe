#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// What a control drives; stored in a mapping by its raw value (the case name).
enum class TargetKind {
    none,
    systemVolume,
    spotifyVolume,
    appleMusicVolume,
    uaConsole,
    keyboard,
    shortcut,
    hueLight,
    command,
    wheel,
    obs,
    midi,
    daw,
    live,
    radioRA2,
    app,
    shift,
    appLink,
};

struct TargetKindEntry {
    TargetKind value;
    std::string_view raw;
    std::string_view label;
    bool isExperimental;   // screens mark the kind as experimental
    bool isInDevelopment;  // offered only with in-development features turned on
    std::optional<std::string_view> parameterPrompt;  // what the free-text parameter holds
};

template <>
struct EnumTable<TargetKind> {
    using K = TargetKind;
    static constexpr std::array<TargetKindEntry, 18> entries{{
        {K::none, "none", "— Unassigned —", false, false, std::nullopt},
        {K::systemVolume, "systemVolume", "System Volume", false, false, std::nullopt},
        {K::spotifyVolume, "spotifyVolume", "Spotify Volume", false, false, std::nullopt},
        {K::appleMusicVolume, "appleMusicVolume", "Music Player Volume", false, false,
         std::nullopt},
        {K::uaConsole, "uaConsole", "UA Console", false, false, std::nullopt},
        {K::keyboard, "keyboard", "Keyboard Shortcut", true, false, std::nullopt},
        {K::shortcut, "shortcut", "Shortcut", false, false, "Shortcut name"},
        {K::hueLight, "hueLight", "Philips Hue Light", false, false, "Hue light ID"},
        {K::command, "command", "Run Command", false, false, std::nullopt},
        {K::wheel, "wheel", "Wheel", false, false, std::nullopt},
        {K::obs, "obs", "OBS Studio", false, false, std::nullopt},
        {K::midi, "midi", "MIDI Out", true, false, std::nullopt},
        {K::daw, "daw", "DAW Track", false, false, std::nullopt},
        {K::live, "live", "Ableton Live", true, false, std::nullopt},
        {K::radioRA2, "radioRA2", "Lutron RadioRA 2", true, true, std::nullopt},
        {K::app, "app", "Veldrin", false, false, std::nullopt},
        {K::shift, "shift", "Shift", false, false, std::nullopt},
        {K::appLink, "appLink", "Other Apps", true, false, std::nullopt},
    }};
};
static_assert(isInDeclarationOrder<TargetKind>());

bool isExperimental(TargetKind kind);
bool isInDevelopment(TargetKind kind);
std::optional<std::string_view> parameterPrompt(TargetKind kind);

}  // namespace veldrin
