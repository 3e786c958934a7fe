#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// The macOS virtual key code a pressed key is recorded with: the table above read backwards,
// letters in either case; none for a keysym the table lacks.
std::optional<std::uint16_t> keyCodeForKeysym(unsigned long keysym);

// The keysym of a Qt key code (`Qt::Key`), for key events that carry no native keysym; none
// for a key with no keysym here. Letters give their lower-case keysyms.
std::optional<unsigned long> keysymForQtKey(int qtKey);

// The text a keysym types without modifiers ("k" for XK_k, "1" for XK_KP_1); empty for a key
// that types nothing.
std::string characters(unsigned long keysym);

}  // namespace veldrin::xkeys
