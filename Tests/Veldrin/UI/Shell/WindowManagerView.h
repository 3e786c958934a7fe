#pragma once

#include <optional>
#include <string>
#include <vector>

// Xlib's display, declared here so that this header needn't bring in Xlib's macros.
struct _XDisplay;

namespace veldrin::test {

// What the X server's window manager reports about the app's windows, read on a connection of
// the test's own (so it sees what the window manager did, not what the toolkit asked for).
// Windows are X window ids, as `QWidget::winId()` gives them.
class WindowManagerView {
  public:
    using WindowID = unsigned long;

    WindowManagerView();
    ~WindowManagerView();
    WindowManagerView(const WindowManagerView&) = delete;
    WindowManagerView& operator=(const WindowManagerView&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    // The window manager's name once it runs (the root names its check window, which names
    // itself); none before.
    std::optional<std::string> windowManager() const;

    // The managed windows from the bottom of the stack to its top.
    std::vector<WindowID> stacking() const;
    // Whether `window` is higher in the stack than `other`; false when either isn't in it.
    bool isAbove(WindowID window, WindowID other) const;
    bool isStacked(WindowID window) const;
    // The window's _NET_WM_STATE atoms by name ("_NET_WM_STATE_ABOVE", ...).
    std::vector<std::string> states(WindowID window) const;
    bool hasState(WindowID window, const std::string& state) const;
    // The window it is transient for (WM_TRANSIENT_FOR), if any.
    std::optional<WindowID> transientFor(WindowID window) const;
    std::optional<WindowID> activeWindow() const;

    struct Frame {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // The window's outer frame on the screen: its area with the window manager's decorations
    // (_NET_FRAME_EXTENTS); none before the window manager has set them.
    std::optional<Frame> frame(WindowID window) const;
    Frame screen() const;

    // A left click of the real pointer at a point of the screen, as a person makes it (XTEST):
    // the window manager sees it as it sees theirs. False without XTEST.
    bool click(int x, int y) const;

  private:
    std::vector<unsigned long> cardinals(WindowID window, const char* property,
                                         const char* type) const;
    unsigned long atom(const char* name) const;

    ::_XDisplay* display_ = nullptr;
};

}  // namespace veldrin::test
