#include "Veldrin/UI/Models/Shell/KindLabels.h"

namespace veldrin {

std::string_view fallbackKindLabel(TargetKind kind) {
    switch (kind) {
        case TargetKind::none:
            return "Unassigned";
        case TargetKind::systemVolume:
            return "System Volume";
        case TargetKind::spotifyVolume:
            return "Spotify";
        case TargetKind::appleMusicVolume:
            return "Apple Music";
        case TargetKind::uaConsole:
            return "UA Console";
        case TargetKind::keyboard:
            return "Keyboard";
        case TargetKind::shortcut:
            return "Shortcut";
        case TargetKind::hueLight:
            return "Hue";
        case TargetKind::command:
            return "Command";
        case TargetKind::wheel:
            return "Wheel";
        case TargetKind::obs:
            return "OBS";
        case TargetKind::midi:
            return "MIDI";
        case TargetKind::daw:
            return "Logic Pro";
        case TargetKind::live:
            return "Live";
        case TargetKind::radioRA2:
            return "RadioRA 2";
        case TargetKind::app:
            return "Veldrin";
        case TargetKind::shift:
            return "Shift";
        case TargetKind::appLink:
            return "App";
    }
    return "Unassigned";
}

}  // namespace veldrin
