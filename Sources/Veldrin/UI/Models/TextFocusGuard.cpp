#include "Veldrin/UI/Models/TextFocusGuard.h"

namespace veldrin {

bool TextFocusGuard::pressed(bool onTextField, double now, bool textFieldHasFocus) {
    if (onTextField) {
        allowedUntil_ = now + kWindow;
        return false;
    }
    allowedUntil_ = -1e300;
    return textFieldHasFocus;
}

bool TextFocusGuard::allows(Reason reason, double now) const {
    switch (reason) {
        case Reason::mousePress:
        case Reason::tab:
        case Reason::backtab:
        case Reason::shortcut:
            return now <= allowedUntil_;
        case Reason::other:
            return false;
    }
    return false;
}

}  // namespace veldrin
