#include "Veldrin/UI/Models/Dashboard/GridHover.h"

#include <gtest/gtest.h>

#include <vector>

namespace veldrin::grid_hover_tests {
namespace {

using Area = GridHover::CardArea;

struct Click {
    int knob;
    int count;
    Area area;
    bool operator==(const Click&) const = default;
};

struct GridHoverTest : testing::Test {
    GridHover hover;
    std::vector<Click> clicks;

    void SetUp() override {
        hover.onCardClick = [this](int knob, int count, Area area) {
            clicks.push_back({knob, count, area});
        };
        hover.showing("Twister", 0, 1.0);
        hover.recordFrame(0, {10, 10, 100, 100});   // x 10–110, y 10–110
        hover.recordFrame(1, {110, 10, 100, 100});  // right next to it
    }
};

TEST_F(GridHoverTest, AreasOfACard) {
    const GridRect card{10, 10, 100, 100};
    struct Case {
        const char* name;
        GridPoint p;
        Area area;
    };
    const Case cases[] = {
        {"20 above the bottom", {50, 90}, Area::labelRow},
        {"20 above the bottom near the right edge", {108, 90}, Area::labelRow},
        {"10 below the top, 10 left of the right edge", {100, 20}, Area::corner},
        {"10 below the top, 30 left of the right edge", {80, 20}, Area::body},
        {"exactly 26 above the bottom", {50, 84}, Area::body},
        {"exactly 28 left of the right edge", {82, 20}, Area::body},
    };
    for (const Case& c : cases) EXPECT_EQ(GridHover::area(card, c.p), c.area) << c.name;
    // On a short card the corner and the label row overlap: the label row wins.
    EXPECT_EQ(GridHover::area({0, 0, 100, 30}, {95, 10}), Area::labelRow);
}

TEST_F(GridHoverTest, ClicksFindTheirCardWithLeftAndTopEdgesInside) {
    hover.handleClick({10, 10}, 1);
    hover.handleClick({110, 50}, 1);  // the right edge of card 0 is card 1's left edge
    hover.handleClick({50, 110}, 1);  // bottom edge: outside every card
    hover.handleClick({5, 50}, 1);
    hover.handleClick({150, 50}, 2);
    EXPECT_EQ(clicks,
              (std::vector<Click>{{0, 1, Area::body}, {1, 1, Area::body}, {1, 2, Area::body}}));
    EXPECT_TRUE(hover.isOnCard({10, 10}));
    EXPECT_FALSE(hover.isOnCard({210, 50}));
}

TEST_F(GridHoverTest, AnotherLayoutBankOrZoomDropsEarlierFrames) {
    hover.showing("Twister", 0, 1.0);
    EXPECT_EQ(hover.cardFrames().size(), 2u);
    hover.showing("Twister", 1, 1.0);
    EXPECT_TRUE(hover.cardFrames().empty());
    hover.recordFrame(3, {0, 0, 50, 50});
    hover.showing("Twister", 1, 1.15);
    EXPECT_TRUE(hover.cardFrames().empty());
    hover.recordFrame(3, {0, 0, 50, 50});
    hover.showing("Launch", 1, 1.15);
    hover.handleClick({20, 20}, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridHoverTest, PointerLeavingClearsOnlyItsOwnCard) {
    hover.pointerEntered(3);
    hover.pointerEntered(4);
    hover.pointerLeft(3);
    EXPECT_EQ(hover.slot.get(), 4);
    hover.pointerLeft(4);
    EXPECT_EQ(hover.slot.get(), std::nullopt);
}

TEST_F(GridHoverTest, MonitoringStartsOnce) {
    EXPECT_TRUE(hover.beginMonitoring());
    EXPECT_FALSE(hover.beginMonitoring());
    EXPECT_TRUE(hover.isMonitoring());
}

}  // namespace
}  // namespace veldrin::grid_hover_tests
