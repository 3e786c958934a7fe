#pragma once

#include <string>

#include "VeldrinCore/Targets/Local/KeySender.h"
#include "VeldrinCore/Targets/Local/KeyStrokeAppSwitcher.h"

struct _XDisplay;

namespace veldrin {

// Synthetic key presses on an X11 display through the XTEST extension. The display is opened
// on first use and again after a failure, so keys work once an X session is there. Events go
// to whatever has the keyboard focus, as a real keyboard's would.
class XTestKeySender : public KeySender {
  public:
    // `displayName` empty: the display in $DISPLAY.
    explicit XTestKeySender(std::string displayName = {});
    ~XTestKeySender() override;
    XTestKeySender(const XTestKeySender&) = delete;
    XTestKeySender& operator=(const XTestKeySender&) = delete;

    // The display opens and offers XTEST.
    bool isTrusted() const override;
    void post(const KeyAction& action) override;

    // One key event of the Alt-Tab switcher; Shift is held around a step back.
    void postSwitcherKey(const KeyStrokeAppSwitcher::KeyEvent& event);

  private:
    bool connect() const;
    void sendKeysym(unsigned long keysym, bool isDown);
    void flush();

    std::string displayName_;
    mutable _XDisplay* display_ = nullptr;
    mutable bool hasXTest_ = false;
};

}  // namespace veldrin
