#include "Veldrin/UI/Models/Dashboard/TextFocusGuard.h"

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
            // The toolkit gives this reason to the widget under a press, before the press
            // itself is seen.
            return true;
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
