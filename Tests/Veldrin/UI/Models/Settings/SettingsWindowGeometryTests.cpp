#include "Veldrin/UI/Models/Settings/SettingsWindowGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace veldrin::SettingsWindowGeometry {
namespace {

// A window whose title bar is 30 high: the frame starts 30 above the content.
Rect frameOf(const Rect& content) {
    return {content.x, content.y - 30, content.width, content.height + 30};
}

TEST(SettingsWindowGeometry, TallerContentGrowsTheWindowDownwardsAndNeverPastTheVisibleBottom) {
    const Rect visible{0, 25, 1440, 875};  // bottom at 900
    struct Case {
        const char* name;
        Rect content;
        Size fitting;
        std::optional<Rect> visible;
        std::optional<Rect> grown;
    };
    const std::vector<Case> cases = {
        {"room below: the top stays",
         {100, 80, 860, 620},
         {760, 742},
         visible,
         Rect{100, 80, 860, 742}},
        {"wider content widens it",
         {100, 80, 860, 620},
         {900, 742},
         visible,
         Rect{100, 80, 900, 742}},
        {"too low: it moves up to end at the visible bottom",
         {100, 300, 860, 620},
         {760, 742},
         visible,
         Rect{100, 900 - 742, 860, 742}},
        {"taller than the visible area: the top goes above it",
         {100, 300, 860, 620},
         {760, 1000},
         visible,
         Rect{100, 900 - 1000, 860, 1000}},
        {"tall enough: never shrunk", {100, 80, 860, 800}, {760, 742}, visible, std::nullopt},
        {"exactly tall enough", {100, 80, 860, 742}, {760, 742}, visible, std::nullopt},
        {"on no screen: left alone", {100, 80, 860, 620}, {760, 742}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grown(frameOf(c.content), c.content, c.fitting, c.visible), c.grown) << c.name;
    }
}

TEST(SettingsWindowGeometry,
     ASavedFrameCountsOnlyWhereItMeetsAScreensAvailableAreaAndGoesWhollyOnIt) {
    const std::vector<Rect> areas{{0, 25, 1440, 875}, {1440, 0, 1920, 1080}};
    EXPECT_TRUE(meetsAnyScreen({100, 100, 860, 650}, areas));
    EXPECT_TRUE(meetsAnyScreen({3000, 500, 860, 650}, areas)) << "on the second screen";
    EXPECT_TRUE(meetsAnyScreen({-800, 100, 860, 650}, areas)) << "partly off the left edge";
    EXPECT_FALSE(meetsAnyScreen({-860, 100, 860, 650}, areas)) << "touching the edge only";
    EXPECT_FALSE(meetsAnyScreen({5000, 5000, 860, 650}, areas));
    EXPECT_FALSE(meetsAnyScreen({0, -700, 860, 650}, areas)) << "above every screen";
    EXPECT_FALSE(meetsAnyScreen({100, 100, 0, 0}, areas)) << "an empty frame";
    EXPECT_FALSE(meetsAnyScreen({100, 100, 860, 650}, {})) << "no screens";

    // A kept frame goes wholly onto the area it shares the most with.
    EXPECT_EQ(keptInside({100, 100, 860, 650}, areas), (Rect{100, 100, 860, 650}));
    EXPECT_EQ(keptInside({-800, -4, 860, 650}, areas), (Rect{0, 25, 860, 650}))
        << "above the top bar and off the left edge";
    EXPECT_EQ(keptInside({1400, 500, 860, 650}, areas), (Rect{1440, 430, 860, 650}))
        << "mostly on the second screen, past its bottom";
    EXPECT_EQ(keptInside({-100, 100, 1500, 1000}, areas), (Rect{0, 100, 1500, 1000}))
        << "larger than its area: its top-left corner inside";
    EXPECT_EQ(keptInside({5000, 5000, 860, 650}, areas), (Rect{5000, 5000, 860, 650}));
    EXPECT_EQ(centred({860, 620}, {0, 25, 1440, 875}), (Rect{290, 152, 860, 620}));
}

}  // namespace
}  // namespace veldrin::SettingsWindowGeometry
