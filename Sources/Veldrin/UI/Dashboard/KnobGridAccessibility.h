#pragma once

namespace veldrin {

// Makes every knob grid an accessible group whose cards are elements of their own: each card
// is a button named by its bank and knob ("Bank 1, knob 6"), valued by what its control does
// ("Locked, used by Mixer", "System Volume, 50 percent, off") and offering the card's named
// actions. Installs the accessibility factory once; later calls do nothing.
void installKnobGridAccessibility();

}  // namespace veldrin
