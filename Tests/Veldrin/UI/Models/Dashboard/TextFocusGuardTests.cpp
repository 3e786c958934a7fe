#include "Veldrin/UI/Models/Dashboard/TextFocusGuard.h"

#include <gtest/gtest.h>

namespace veldrin::text_focus_guard_tests {
namespace {

using Reason = TextFocusGuard::Reason;

TEST(TextFocusGuard, FocusOnlyFollowsAPressOnTheFieldOrARecentKey) {
    TextFocusGuard guard;
    EXPECT_FALSE(guard.allows(Reason::other, 0)) << "a panel opening";
    EXPECT_FALSE(guard.allows(Reason::tab, 0)) << "no key pressed yet";

    EXPECT_TRUE(guard.allows(Reason::mousePress, 0)) << "a press on the field";
    guard.pressed(true, 10, false);
    EXPECT_TRUE(guard.allows(Reason::tab, 10.1)) << "Tab right after a press on a field";
    EXPECT_FALSE(guard.allows(Reason::other, 10.1));

    guard.keyPressed(20);
    EXPECT_TRUE(guard.allows(Reason::tab, 20.5)) << "Tab within 0.5 s";
    EXPECT_TRUE(guard.allows(Reason::backtab, 20.2));
    EXPECT_TRUE(guard.allows(Reason::shortcut, 20.2));
    EXPECT_FALSE(guard.allows(Reason::tab, 20.51)) << "too late";
}

TEST(TextFocusGuard, APressElsewhereEndsTheEdit) {
    TextFocusGuard guard;
    guard.keyPressed(0);
    EXPECT_TRUE(guard.pressed(false, 0.1, true));
    EXPECT_FALSE(guard.allows(Reason::tab, 0.2)) << "the press cleared the key's allowance";
    EXPECT_FALSE(guard.pressed(false, 0.3, false)) << "nothing being edited";
}

}  // namespace
}  // namespace veldrin::text_focus_guard_tests
