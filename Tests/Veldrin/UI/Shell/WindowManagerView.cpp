#include "Veldrin/UI/Shell/WindowManagerView.h"

#include <algorithm>

// Last: Xlib's macros (None, Bool, Status, ...) would break any header after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace veldrin::test {

WindowManagerView::WindowManagerView() : display_(XOpenDisplay(nullptr)) {}

WindowManagerView::~WindowManagerView() {
    if (display_) XCloseDisplay(display_);
}

unsigned long WindowManagerView::atom(const char* name) const {
    return XInternAtom(display_, name, False);
}

// A property's 32-bit items (Xlib hands them over as longs).
std::vector<unsigned long> WindowManagerView::cardinals(WindowID window, const char* property,
                                                        const char* type) const {
    if (!display_) return {};
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom wanted = std::string(type) == "WINDOW"     ? XA_WINDOW
                        : std::string(type) == "ATOM"     ? XA_ATOM
                        : std::string(type) == "CARDINAL" ? XA_CARDINAL
                                                          : atom(type);
    const int status = XGetWindowProperty(display_, window, atom(property), 0, 4096, False, wanted,
                                          &actualType, &format, &count, &remaining, &data);
    std::vector<unsigned long> items;
    if (status == Success && data && format == 32 && actualType == wanted) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

std::optional<std::string> WindowManagerView::windowManager() const {
    if (!display_) return std::nullopt;
    const auto check = cardinals(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    if (check.empty()) return std::nullopt;
    const auto itself = cardinals(check.front(), "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    if (itself.empty() || itself.front() != check.front()) return std::nullopt;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string name = "unnamed";
    if (XGetWindowProperty(display_, check.front(), atom("_NET_WM_NAME"), 0, 256, False,
                           atom("UTF8_STRING"), &actualType, &format, &count, &remaining,
                           &data) == Success &&
        data && format == 8) {
        name.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return name;
}

std::vector<WindowManagerView::WindowID> WindowManagerView::stacking() const {
    if (!display_) return {};
    return cardinals(DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING", "WINDOW");
}

bool WindowManagerView::isStacked(WindowID window) const {
    const auto order = stacking();
    return std::find(order.begin(), order.end(), window) != order.end();
}

bool WindowManagerView::isAbove(WindowID window, WindowID other) const {
    const auto order = stacking();
    const auto at = std::find(order.begin(), order.end(), window);
    const auto otherAt = std::find(order.begin(), order.end(), other);
    return at != order.end() && otherAt != order.end() && at > otherAt;
}

std::vector<std::string> WindowManagerView::states(WindowID window) const {
    std::vector<std::string> names;
    for (const unsigned long state : cardinals(window, "_NET_WM_STATE", "ATOM")) {
        if (char* name = XGetAtomName(display_, state)) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

bool WindowManagerView::hasState(WindowID window, const std::string& state) const {
    const auto all = states(window);
    return std::find(all.begin(), all.end(), state) != all.end();
}

std::optional<WindowManagerView::WindowID> WindowManagerView::transientFor(WindowID window) const {
    if (!display_) return std::nullopt;
    Window owner = 0;
    if (!XGetTransientForHint(display_, window, &owner) || owner == 0) return std::nullopt;
    return owner;
}

std::optional<WindowManagerView::WindowID> WindowManagerView::activeWindow() const {
    if (!display_) return std::nullopt;
    const auto active = cardinals(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", "WINDOW");
    if (active.empty() || active.front() == 0) return std::nullopt;
    return active.front();
}

std::optional<WindowManagerView::Frame> WindowManagerView::frame(WindowID window) const {
    if (!display_) return std::nullopt;
    const auto extents = cardinals(window, "_NET_FRAME_EXTENTS", "CARDINAL");
    if (extents.size() != 4) return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    // Extents: left, right, top, bottom.
    return Frame{x - int(extents[0]), y - int(extents[2]),
                 attributes.width + int(extents[0] + extents[1]),
                 attributes.height + int(extents[2] + extents[3])};
}

WindowManagerView::Frame WindowManagerView::screen() const {
    if (!display_) return {};
    return {0, 0, DisplayWidth(display_, DefaultScreen(display_)),
            DisplayHeight(display_, DefaultScreen(display_))};
}

bool WindowManagerView::click(int x, int y) const {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!display_ || !XTestQueryExtension(display_, &event, &error, &major, &minor)) return false;
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    return true;
}

}  // namespace veldrin::test
