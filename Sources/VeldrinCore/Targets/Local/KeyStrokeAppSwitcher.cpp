#include "VeldrinCore/Targets/Local/KeyStrokeAppSwitcher.h"

namespace veldrin {

void KeyStrokeAppSwitcher::open() {
    if (isOpen_) return;
    isOpen_ = true;
    post_({Key::alt, true, Modifiers::alt});
    step(true);
}

void KeyStrokeAppSwitcher::step(bool forward) {
    if (!isOpen_) return;
    press(Key::tab, forward ? Modifiers::alt : Modifiers::altShift);
}

void KeyStrokeAppSwitcher::close(bool choose) {
    if (!isOpen_) return;
    isOpen_ = false;
    // Escape closes the switcher without switching; releasing Alt then changes nothing.
    if (!choose) press(Key::escape, Modifiers::alt);
    post_({Key::alt, false, Modifiers::none});
}

void KeyStrokeAppSwitcher::press(Key key, Modifiers modifiers) {
    post_({key, true, modifiers});
    post_({key, false, modifiers});
}

}  // namespace veldrin
