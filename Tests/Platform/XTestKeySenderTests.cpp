#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <optional>
#include <string>
#include <vector>

#include "Platform/XKeyTranslation.h"
#include "Platform/XKeyboardLayout.h"
#include "Platform/XTestKeySender.h"
#include "SpinEventLoop.h"
#include "VeldrinCore/Foundation/EnumTable.h"

// Xlib last: its macros (None, Status, Bool) would clash with names in the headers above.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace veldrin::test {
namespace {

TEST(XKeyTranslation, StoredKeyCodesModifiersAndMediaKeysBecomeXKeysyms) {
    struct Case {
        std::uint16_t keyCode;
        unsigned long keysym;
    };
    for (auto c : {Case{0, XK_a}, Case{18, XK_1}, Case{36, XK_Return}, Case{48, XK_Tab},
                   Case{49, XK_space}, Case{53, XK_Escape}, Case{122, XK_F1}, Case{123, XK_Left},
                   Case{126, XK_Up}, Case{117, XK_Delete}, Case{51, XK_BackSpace}}) {
        EXPECT_EQ(xkeys::keysymForKeyCode(c.keyCode), c.keysym) << "key code " << c.keyCode;
    }
    EXPECT_EQ(xkeys::keysymForKeyCode(999), std::nullopt);

    using Mods = KeyModifiers;
    EXPECT_EQ(xkeys::modifierKeysyms(Mods{Mods::command, Mods::shift, Mods::option, Mods::control}),
              (std::vector<unsigned long>{XK_Control_L, XK_Alt_L, XK_Shift_L, XK_Super_L}));
    EXPECT_TRUE(xkeys::modifierKeysyms(Mods{}).empty());
    EXPECT_EQ(xkeys::modifierKeysyms(Mods{std::uint8_t{16}}).size(), 0u) << "bits naming no key";

    struct Media {
        MediaKey key;
        unsigned long keysym;
    };
    for (auto m :
         {Media{MediaKey::volumeUp, XF86XK_AudioRaiseVolume},
          Media{MediaKey::volumeDown, XF86XK_AudioLowerVolume},
          Media{MediaKey::mute, XF86XK_AudioMute}, Media{MediaKey::playPause, XF86XK_AudioPlay},
          Media{MediaKey::next, XF86XK_AudioNext}, Media{MediaKey::previous, XF86XK_AudioPrev},
          Media{MediaKey::brightnessUp, XF86XK_MonBrightnessUp},
          Media{MediaKey::brightnessDown, XF86XK_MonBrightnessDown}}) {
        EXPECT_EQ(xkeys::keysymForMediaKey(m.key), m.keysym) << label(m.key);
    }
}

TEST(XKeyTranslation, PressedKeysymsReadTheTableBackwards) {
    struct Case {
        unsigned long keysym;
        std::optional<std::uint16_t> keyCode;
        const char* characters;
    };
    const Case cases[] = {
        {XK_k, 40, "k"},
        {XK_K, 40, "K"},
        {XK_1, 18, "1"},
        {XK_F5, 96, ""},
        {XK_Escape, 53, ""},
        {XK_BackSpace, 51, ""},
        {XK_Delete, 117, ""},
        {XK_KP_Enter, 76, ""},
        {XK_KP_1, 83, "1"},
        {XK_KP_Add, 69, "+"},
        {XK_section, 10, "§"},
        {XK_space, 49, " "},
        {XK_exclam, std::nullopt, "!"},
        {XK_Print, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xkeys::keyCodeForKeysym(c.keysym), c.keyCode) << "keysym " << c.keysym;
        EXPECT_EQ(xkeys::characters(c.keysym), c.characters) << "keysym " << c.keysym;
    }
    EXPECT_EQ(xkeys::keysymForQtKey(Qt::Key_K), XK_k);
    EXPECT_EQ(xkeys::keysymForQtKey(Qt::Key_1), XK_1);
    EXPECT_EQ(xkeys::keysymForQtKey(Qt::Key_F5), XK_F5);
    EXPECT_EQ(xkeys::keysymForQtKey(Qt::Key_Escape), XK_Escape);
    EXPECT_EQ(xkeys::keysymForQtKey(Qt::Key_Backspace), XK_BackSpace);
    EXPECT_EQ(xkeys::keysymForQtKey(Qt::Key_Print), std::nullopt);
    // Every stored key code but the old laptop Enter comes back from its own keysym.
    for (std::uint16_t code = 0; code < 128; ++code) {
        const auto keysym = xkeys::keysymForKeyCode(code);
        if (!keysym || code == 52) continue;
        EXPECT_EQ(xkeys::keyCodeForKeysym(*keysym), code) << "key code " << code;
    }
}

TEST(XTestKeySender, WithoutADisplayKeysAreNotTrustedAndPostingDoesNothing) {
    XTestKeySender sender(":4711");
    EXPECT_FALSE(sender.isTrusted());
    sender.post(KeyAction::media(MediaKey::mute));
}

// An Xvfb server on a display number nobody uses, stopped when the test ends. The server picks
// the number itself and writes it out: test processes running side by side that looked for a
// free number each could both take the same one, and one would then use the other's server.
class VirtualDisplay {
  public:
    bool start() {
        const QString program = QStandardPaths::findExecutable("Xvfb");
        if (program.isEmpty()) return false;
        server_.start(program,
                      {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (!server_.waitForStarted(5000)) return false;
        if (!spinUntil(
                [&] { return server_.canReadLine() || server_.state() != QProcess::Running; },
                10000)) {
            return false;
        }
        bool isNumber = false;
        const int number = server_.readLine().trimmed().toInt(&isNumber);
        if (!isNumber) return false;
        name = ":" + std::to_string(number);
        return true;
    }
    ~VirtualDisplay() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) server_.kill();
        server_.waitForFinished(3000);
    }

    std::string name;

  private:
    QProcess server_;
};

// The key presses a focused window receives, as keysyms.
std::vector<unsigned long> receivedKeys(Display* display, int wanted) {
    std::vector<unsigned long> keys;
    spinUntil(
        [&] {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == KeyPress) keys.push_back(XLookupKeysym(&event.xkey, 0));
            }
            return static_cast<int>(keys.size()) >= wanted;
        },
        5000);
    return keys;
}

TEST(XTestKeySender, AKeyPressArrivesAtTheFocusedWindow) {
    VirtualDisplay server;
    if (!server.start()) GTEST_SKIP() << "Xvfb isn't installed or couldn't start";

    Display* display = XOpenDisplay(server.name.c_str());
    ASSERT_NE(display, nullptr);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);

    XTestKeySender sender(server.name);
    ASSERT_TRUE(sender.isTrusted());
    // ⇧A: Shift down, then the key: the window sees both presses, in that order.
    sender.post(KeyAction::combo({0, KeyModifiers::shift, "A"}));
    sender.post(KeyAction::combo({49, KeyModifiers{}, "Space"}));
    const auto keys = receivedKeys(display, 3);
    EXPECT_EQ(keys, (std::vector<unsigned long>{XK_Shift_L, XK_a, XK_space}));

    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

TEST(XKeyboardLayout, AKeyGivesItsKeysymBeforeShift) {
    EXPECT_EQ(XKeyboardLayout(":4711").unshiftedKeysym(10, 0), std::nullopt) << "no display";

    VirtualDisplay server;
    if (!server.start()) GTEST_SKIP() << "Xvfb isn't installed or couldn't start";
    Display* display = XOpenDisplay(server.name.c_str());
    ASSERT_NE(display, nullptr);
    const XKeyboardLayout layout(server.name);
    for (const unsigned long keysym : {XK_1, XK_a, XK_F5, XK_slash}) {
        const unsigned int keycode = XKeysymToKeycode(display, keysym);
        ASSERT_NE(keycode, 0u);
        EXPECT_EQ(layout.unshiftedKeysym(keycode, 0), keysym);
        EXPECT_EQ(layout.unshiftedKeysym(keycode, 3), keysym) << "a group the map lacks";
    }
    EXPECT_EQ(layout.unshiftedKeysym(3, 0), std::nullopt) << "below X's key codes";
    XCloseDisplay(display);
}

}  // namespace
}  // namespace veldrin::test
