#include "Platform/XKeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace veldrin {

XKeyboardLayout::XKeyboardLayout(std::string displayName) : displayName_(std::move(displayName)) {}

XKeyboardLayout::~XKeyboardLayout() {
    if (display_) XCloseDisplay(display_);
}

bool XKeyboardLayout::connect() const {
    if (!triedToConnect_) {
        triedToConnect_ = true;
        display_ = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
    }
    return display_ != nullptr;
}

std::optional<unsigned long> XKeyboardLayout::unshiftedKeysym(unsigned int keycode,
                                                              unsigned int group) const {
    // X key codes run from 8 to 255.
    if (keycode < 8 || keycode > 255 || !connect()) return std::nullopt;
    const auto code = static_cast<KeyCode>(keycode);
    KeySym keysym = XkbKeycodeToKeysym(display_, code, static_cast<int>(group), 0);
    if (keysym == NoSymbol && group != 0) keysym = XkbKeycodeToKeysym(display_, code, 0, 0);
    if (keysym == NoSymbol) return std::nullopt;
    return keysym;
}

}  // namespace veldrin
