#include "Veldrin/UI/Models/Settings/AccessibilityModel.h"

#include <gtest/gtest.h>

#include "Support/FakeKeySender.h"
#include "Support/ManualScheduler.h"

namespace veldrin::test::accessibility_model_tests {
namespace {

TEST(AccessibilityModel, FollowsWhetherKeysMayBeSentEveryTwoSecondsWhileShown) {
    ManualScheduler scheduler;
    FakeKeySender keys;
    keys.trusted = false;
    AccessibilityModel model(&keys, scheduler);
    model.appeared();
    EXPECT_FALSE(*model.isAllowed());

    keys.trusted = true;
    scheduler.advance(1.9);
    EXPECT_FALSE(*model.isAllowed());
    scheduler.advance(0.1);
    EXPECT_TRUE(*model.isAllowed()) << "within 2 s, without showing the page again";

    model.disappeared();
    keys.trusted = false;
    scheduler.advance(10);
    EXPECT_TRUE(*model.isAllowed()) << "not read while away";
    model.appeared();
    EXPECT_FALSE(*model.isAllowed()) << "read when shown again";

    EXPECT_FALSE(*AccessibilityModel(nullptr, scheduler).isAllowed()) << "no way to send keys";
}

}  // namespace
}  // namespace veldrin::test::accessibility_model_tests
