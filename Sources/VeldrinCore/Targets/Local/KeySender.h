#pragma once

#include "VeldrinCore/Model/KeyAction.h"

namespace veldrin {

// Posts synthetic key presses: key combinations and media keys.
class KeySender {
  public:
    virtual ~KeySender() = default;

    // Whether the desktop lets this program post key events at all.
    virtual bool isTrusted() const = 0;
    // Presses and releases the combination or media key.
    virtual void post(const KeyAction& action) = 0;
};

}  // namespace veldrin
