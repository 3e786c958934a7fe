#pragma once

#include <optional>
#include <string>

// Xlib's display, kept opaque here so that its macros stay out of every includer.
struct _XDisplay;

namespace veldrin {

// The X display's keyboard map: which keysym a physical key gives before Shift or any other
// modifier changes it, so that ⇧1 is recorded as the key 1 and not as "!". The display opens
// on first use.
class XKeyboardLayout {
  public:
    // `displayName` empty: the DISPLAY of the environment.
    explicit XKeyboardLayout(std::string displayName = {});
    ~XKeyboardLayout();
    XKeyboardLayout(const XKeyboardLayout&) = delete;
    XKeyboardLayout& operator=(const XKeyboardLayout&) = delete;

    // The keysym of X key code `keycode` on the first level of layout group `group`, or of the
    // first group when that one gives nothing; none without a display or for a key that gives
    // nothing.
    std::optional<unsigned long> unshiftedKeysym(unsigned int keycode, unsigned int group) const;

  private:
    bool connect() const;

    std::string displayName_;
    mutable _XDisplay* display_ = nullptr;
    mutable bool triedToConnect_ = false;
};

}  // namespace veldrin
