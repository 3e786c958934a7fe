#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "VeldrinCore/Model/KeyModifiers.h"
#include "VeldrinCore/Model/MediaKey.h"

namespace veldrin::xkeys {

// X keysyms (the KeySym of Xlib) for what a stored key action names. Key actions keep the
// macOS virtual key codes they were recorded with, so shared files stay the same on every
// system; they are translated only when sent.

// The keysym of a macOS virtual key code; none for a code with no key here.
std::optional<unsigned long> keysymForKeyCode(std::uint16_t keyCode);

// The modifier keys to hold, in the order ⌃ ⌥ ⇧ ⌘: Control, Alt, Shift and Super (the
// Command key's place on a PC keyboard).
std::vector<unsigned long> modifierKeysyms(KeyModifiers modifiers);

// The XF86 keysym of a media key.
unsigned long keysymForMediaKey(MediaKey key);

}  // namespace veldrin::xkeys
