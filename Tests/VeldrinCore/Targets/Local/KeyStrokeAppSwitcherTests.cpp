#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/Local/KeyStrokeAppSwitcher.h"

namespace veldrin::key_stroke_app_switcher_tests {
namespace {

using Switcher = KeyStrokeAppSwitcher;
using Event = Switcher::KeyEvent;
using Key = Switcher::Key;
using Mods = Switcher::Modifiers;

TEST(KeyStrokeAppSwitcherTests, EachCallPostsItsKeySequence) {
    const Event altDown{Key::alt, true, Mods::alt};
    const Event altUp{Key::alt, false, Mods::none};
    const Event tabDown{Key::tab, true, Mods::alt};
    const Event tabUp{Key::tab, false, Mods::alt};
    const Event backDown{Key::tab, true, Mods::altShift};
    const Event backUp{Key::tab, false, Mods::altShift};
    const Event escDown{Key::escape, true, Mods::alt};
    const Event escUp{Key::escape, false, Mods::alt};

    struct Case {
        const char* name;
        bool startOpen;
        std::function<void(Switcher&)> call;
        std::vector<Event> expected;
        bool openAfter;
    };
    const Case cases[] = {
        {"open while closed",
         false,
         [](Switcher& s) { s.open(); },
         {altDown, tabDown, tabUp},
         true},
        {"open while open", true, [](Switcher& s) { s.open(); }, {}, true},
        {"step forward", true, [](Switcher& s) { s.step(true); }, {tabDown, tabUp}, true},
        {"step back", true, [](Switcher& s) { s.step(false); }, {backDown, backUp}, true},
        {"step while closed", false, [](Switcher& s) { s.step(true); }, {}, false},
        {"close choosing", true, [](Switcher& s) { s.close(true); }, {altUp}, false},
        {"close cancelling",
         true,
         [](Switcher& s) { s.close(false); },
         {escDown, escUp, altUp},
         false},
        {"close while closed", false, [](Switcher& s) { s.close(false); }, {}, false},
    };
    for (const auto& c : cases) {
        std::vector<Event> posted;
        Switcher switcher([&](const Event& event) { posted.push_back(event); });
        if (c.startOpen) switcher.open();
        posted.clear();
        c.call(switcher);
        EXPECT_EQ(posted, c.expected) << c.name;
        EXPECT_EQ(switcher.isOpen(), c.openAfter) << c.name;
    }
}

TEST(KeyStrokeAppSwitcherTests, AfterClosingTheNextOpenStartsANewSequence) {
    int altDowns = 0;
    Switcher switcher([&](const Event& event) {
        if (event.key == Key::alt && event.isDown) ++altDowns;
    });
    switcher.open();
    switcher.close(true);
    switcher.open();
    EXPECT_EQ(altDowns, 2);
}

}  // namespace
}  // namespace veldrin::key_stroke_app_switcher_tests
