#pragma once

namespace veldrin {

// The desktop's own application switcher (the Alt-Tab list), driven with synthetic key
// events: opened by holding its modifier, stepped with Tab, closed by releasing the modifier
// (choosing the highlighted application) or with Escape (choosing none).
class AppSwitcher {
  public:
    virtual ~AppSwitcher() = default;

    virtual bool isOpen() const = 0;
    virtual void open() = 0;
    // One step to the next application, or to the previous one when not `forward`.
    virtual void step(bool forward) = 0;
    // Picks the highlighted application when `choose`, otherwise cancels; does nothing while
    // the switcher is not open.
    virtual void close(bool choose) = 0;
};

}  // namespace veldrin
