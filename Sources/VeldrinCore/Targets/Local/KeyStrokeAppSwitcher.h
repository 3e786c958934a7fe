#pragma once

#include <functional>

#include "VeldrinCore/Targets/Local/AppSwitcher.h"

namespace veldrin {

// The desktop's Alt-Tab switcher driven by single key events: Alt held down while it is open,
// Tab (with Shift to go back) to step, Escape to cancel, and Alt's release to close.
class KeyStrokeAppSwitcher : public AppSwitcher {
  public:
    enum class Key { alt, tab, escape };
    enum class Modifiers { none, alt, altShift };
    struct KeyEvent {
        Key key;
        bool isDown;
        Modifiers modifiers;  // the modifiers held while the event is sent
        bool operator==(const KeyEvent&) const = default;
    };
    using Post = std::function<void(const KeyEvent&)>;

    explicit KeyStrokeAppSwitcher(Post post) : post_(std::move(post)) {}

    bool isOpen() const override { return isOpen_; }
    void open() override;
    void step(bool forward) override;
    void close(bool choose) override;

  private:
    void press(Key key, Modifiers modifiers);

    Post post_;
    bool isOpen_ = false;
};

}  // namespace veldrin
