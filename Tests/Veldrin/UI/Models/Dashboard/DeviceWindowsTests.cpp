#include "Veldrin/UI/Models/Dashboard/DeviceWindows.h"

#include <gtest/gtest.h>

#include "Support/InMemoryStore.h"

namespace veldrin::device_windows_tests {
namespace {

TEST(DeviceWindows, TheOpenKeyFollowsTheWindowsVisibility) {
    test::InMemoryStore defaults;
    defaults.setBool("window.KK.open", true);
    DeviceWindows windows(defaults);
    EXPECT_TRUE(windows.open()->empty()) << "not read back at creation";
    EXPECT_TRUE(windows.wasOpen("KK"));
    EXPECT_FALSE(windows.wasOpen("Twister")) << "a missing key reads false";

    int published = 0;
    auto watch = windows.open().changed.connect([&](const auto&) { ++published; });
    windows.setOpen("Twister", true);
    windows.setOpen("KK", true);
    EXPECT_EQ(*windows.open(), (std::set<std::string>{"KK", "Twister"}));
    EXPECT_EQ(defaults.boolValue("window.Twister.open"), true);
    windows.setOpen("KK", false);
    EXPECT_EQ(*windows.open(), std::set<std::string>{"Twister"});
    EXPECT_EQ(defaults.boolValue("window.KK.open"), false);
    EXPECT_EQ(published, 3);
}

}  // namespace
}  // namespace veldrin::device_windows_tests
