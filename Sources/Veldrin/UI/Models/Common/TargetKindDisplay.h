#pragma once

#include <optional>
#include <string_view>

#include "VeldrinCore/Model/TargetKind.h"

// The dashboard's display vocabulary of target kinds: the short names cards and menus show,
// the icon of a control without an icon of its own, and the mark after a kind in the
// Controls menu.
namespace veldrin::TargetKindDisplay {

// "System Volume", "Hue", "Logic Pro", …; also the plain name of a locked control's kind.
std::string_view shortLabel(TargetKind kind);
// As `shortLabel`, except that on a pad (where a press mutes) system volume reads "Mute".
std::string_view shortLabel(TargetKind kind, bool onPad);
// A knob icon string (a symbol name, or "app:" and an application id); none for `none`.
std::optional<std::string_view> defaultSymbol(TargetKind kind);
// " (In Development)" for kinds still in development, " (Experimental)" for the other
// experimental kinds, else empty.
std::string_view menuMark(TargetKind kind);

}  // namespace veldrin::TargetKindDisplay
