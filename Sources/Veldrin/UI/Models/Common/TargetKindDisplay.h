#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Model/TargetKind.h"

// The dashboard's display vocabulary of target kinds: the short names cards and menus show,
// the icon of a control without an icon of its own, and the mark after a kind in the
// Controls menu.
namespace veldrin::TargetKindDisplay {

// "System Volume", "Hue", "DAW", the music player's name, …; also the plain name of a locked
// control's kind.
std::string_view shortLabel(TargetKind kind);
// The kind's long name, as menus and titles show it: `label(kind)`, except that the music
// player's volume is named after the player ("Rhythmbox Volume") where its name is known.
std::string label(TargetKind kind);
// The long name on a pad, where a press mutes or plays: "System Mute", "Spotify Play/Pause",
// "<player> Play/Pause"; else `label`.
std::string padLabel(TargetKind kind);
// As `shortLabel`, except that on a pad (where a press mutes) system volume reads "Mute".
std::string_view shortLabel(TargetKind kind, bool onPad);
// A knob icon string (a symbol name, or "app:" and an application id); none for `none`.
std::optional<std::string_view> defaultSymbol(TargetKind kind);
// " (Not on Linux)" for kinds this system can't run, " (In Development)" for kinds still in
// development, " (Experimental)" for the other experimental kinds, else empty.
std::string_view menuMark(TargetKind kind);
// Why a kind can't be chosen here, for the menus that offer it disabled; none for the kinds
// that work.
std::optional<std::string_view> unavailableReason(TargetKind kind);

}  // namespace veldrin::TargetKindDisplay
