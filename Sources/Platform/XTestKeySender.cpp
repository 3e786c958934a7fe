#include "Platform/XTestKeySender.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <variant>

#include "Platform/XKeyTranslation.h"

namespace veldrin {

XTestKeySender::XTestKeySender(std::string displayName) : displayName_(std::move(displayName)) {}

XTestKeySender::~XTestKeySender() {
    if (display_) XCloseDisplay(display_);
}

bool XTestKeySender::connect() const {
    if (display_) return hasXTest_;
    display_ = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
    if (!display_) return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor) != 0;
    return hasXTest_;
}

bool XTestKeySender::isTrusted() const {
    return connect();
}

void XTestKeySender::sendKeysym(unsigned long keysym, bool isDown) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // A key the keyboard map doesn't have can't be sent; it is skipped.
    if (code == 0) return;
    XTestFakeKeyEvent(display_, code, isDown ? True : False, CurrentTime);
}

void XTestKeySender::flush() {
    XFlush(display_);
}

void XTestKeySender::post(const KeyAction& action) {
    if (!connect()) return;
    if (const auto* media = action.mediaKey()) {
        const auto keysym = xkeys::keysymForMediaKey(*media);
        sendKeysym(keysym, true);
        sendKeysym(keysym, false);
        flush();
        return;
    }
    const KeyCombo& combo = *action.comboValue();
    const auto keysym = xkeys::keysymForKeyCode(combo.keyCode);
    if (!keysym) return;
    const auto modifiers = xkeys::modifierKeysyms(combo.modifiers);
    for (auto modifier : modifiers) sendKeysym(modifier, true);
    sendKeysym(*keysym, true);
    sendKeysym(*keysym, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) sendKeysym(*it, false);
    flush();
}

void XTestKeySender::postSwitcherKey(const KeyStrokeAppSwitcher::KeyEvent& event) {
    if (!connect()) return;
    using Key = KeyStrokeAppSwitcher::Key;
    const unsigned long keysym = event.key == Key::alt   ? XK_Alt_L
                                 : event.key == Key::tab ? XK_Tab
                                                         : XK_Escape;
    const bool withShift = event.modifiers == KeyStrokeAppSwitcher::Modifiers::altShift;
    if (withShift && event.isDown) sendKeysym(XK_Shift_L, true);
    sendKeysym(keysym, event.isDown);
    if (withShift && !event.isDown) sendKeysym(XK_Shift_L, false);
    flush();
}

}  // namespace veldrin
