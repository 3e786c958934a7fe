#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Models/Shell/AppAppearance.h"

namespace veldrin::menu_bar_icon_tests {
namespace {

using test::InMemoryStore;
using Kind = MenuBarIcon::Shape::Kind;

TEST(MenuBarIcon, TheStoredStyleAndAppearanceFallBackToTheDefaults) {
    const struct {
        std::optional<std::string> stored;
        MenuBarIconStyle style;
    } styles[] = {{std::nullopt, MenuBarIconStyle::veldrin},
                  {"bogus", MenuBarIconStyle::veldrin},
                  {"ledStar", MenuBarIconStyle::ledStar},
                  {"Badge", MenuBarIconStyle::veldrin}};
    for (const auto& c : styles) {
        InMemoryStore defaults;
        if (c.stored) defaults.setString("menuBarIconStyle", *c.stored);
        EXPECT_EQ(MenuBarIcon::currentStyle(defaults), c.style) << c.stored.value_or("none");
    }

    const struct {
        std::optional<std::string> stored;
        AppAppearance appearance;
    } appearances[] = {{std::nullopt, AppAppearance::automatic},
                       {"auto", AppAppearance::automatic},
                       {"light", AppAppearance::light},
                       {"dark", AppAppearance::dark},
                       {"Dark", AppAppearance::automatic}};
    for (const auto& c : appearances) {
        InMemoryStore defaults;
        if (c.stored) defaults.setString("appearance", *c.stored);
        EXPECT_EQ(AppAppearanceSetting::current(defaults), c.appearance)
            << c.stored.value_or("none");
    }
}

TEST(MenuBarIcon, TheStarsFirstPointIsStraightUpAndCornersAlternate) {
    const auto points = MenuBarIcon::starPoints({9, 9}, 4.3, 1.8);
    EXPECT_NEAR(points[0].x, 9, 1e-9);
    EXPECT_NEAR(points[0].y, 13.3, 1e-9);
    EXPECT_NEAR(points[1].x, 9 - 1.8 * std::sin(36 * std::numbers::pi / 180),
                1e-9);  // next corner to the left
    EXPECT_NEAR(std::hypot(points[5].x - 9, points[5].y - 9), 1.8, 1e-9);
}

TEST(MenuBarIcon, ADisconnectedIconDimsItsRingAndOutlinesItsStar) {
    for (const auto& entry : EnumTable<MenuBarIconStyle>::entries) {
        const auto style = entry.value;
        if (style == MenuBarIconStyle::twister || style == MenuBarIconStyle::badge) continue;
        const auto on = MenuBarIcon::drawing(true, style);
        const auto off = MenuBarIcon::drawing(false, style);
        ASSERT_EQ(on.shapes.size(), off.shapes.size()) << entry.raw;
        EXPECT_EQ(on.description, "Veldrin");
        EXPECT_EQ(off.description, "Veldrin (no controller connected)");
        EXPECT_EQ(off.alpha, 1.0);
        for (std::size_t i = 0; i < on.shapes.size(); ++i) {
            const auto& lit = on.shapes[i];
            const auto& dim = off.shapes[i];
            EXPECT_EQ(lit.alpha, 1.0) << entry.raw << " " << i;
            if (lit.kind == Kind::star) {
                EXPECT_EQ(lit.lineWidth, 0) << entry.raw;
                EXPECT_EQ(dim.lineWidth, 1.1) << entry.raw;
                EXPECT_TRUE(dim.roundJoins) << entry.raw;
                EXPECT_EQ(dim.alpha, 1.0) << entry.raw;
            } else {
                EXPECT_EQ(dim.alpha, 0.55) << entry.raw << " " << i;
            }
        }
    }
}

TEST(MenuBarIcon, EachStyleHasItsOwnShapes) {
    const auto veldrin = MenuBarIcon::drawing(true, MenuBarIconStyle::veldrin).shapes;
    ASSERT_EQ(veldrin.size(), 3u);
    EXPECT_EQ(veldrin[0].kind, Kind::arc);
    EXPECT_EQ(veldrin[0].radius, 7.2);
    EXPECT_EQ(veldrin[0].startAngle, 225);
    EXPECT_EQ(veldrin[0].endAngle, -45);
    EXPECT_EQ(veldrin[0].lineWidth, 1.7);
    EXPECT_EQ(veldrin[1].kind, Kind::disc);
    EXPECT_EQ(veldrin[1].radius, 1.9);
    EXPECT_NEAR(veldrin[1].center.x, 9 + 7.2 * std::cos(std::numbers::pi / 4),
                1e-4);  // the ring at 45°
    EXPECT_EQ(veldrin[2].radius, 4.3);
    EXPECT_EQ(veldrin[2].innerRadius, 1.8);

    const auto star = MenuBarIcon::drawing(true, MenuBarIconStyle::star).shapes;
    ASSERT_EQ(star.size(), 1u);
    EXPECT_EQ(star[0].center, (MenuBarIcon::Point{9, 8.6}));
    EXPECT_EQ(star[0].radius, 8.4);

    const auto insignia = MenuBarIcon::drawing(true, MenuBarIconStyle::insignia).shapes;
    EXPECT_EQ(insignia.size(), 17u);
    EXPECT_EQ(insignia[0].radius, 0.85);

    const auto led = MenuBarIcon::drawing(true, MenuBarIconStyle::ledStar).shapes;
    ASSERT_EQ(led.size(), 12u);
    EXPECT_EQ(led[7].radius, 1.3);
    EXPECT_EQ(led[8].radius, 0.75);
    EXPECT_NEAR(led[10].center.x, 9 + 7.4 * std::cos(-std::numbers::pi / 4),
                1e-9);  // the last at −45°

    const auto pointer = MenuBarIcon::drawing(true, MenuBarIconStyle::pointer).shapes;
    ASSERT_EQ(pointer.size(), 3u);
    EXPECT_EQ(pointer[0].endAngle, 82);
    EXPECT_EQ(pointer[1].startAngle, 8);
    EXPECT_EQ(pointer[2].center, (MenuBarIcon::Point{9 + 4.4548, 9 + 4.4548}));
}

TEST(MenuBarIcon, TheBadgeCutsItsStarOutWhenConnectedAndOutlinesBothWhenNot) {
    const auto on = MenuBarIcon::drawing(true, MenuBarIconStyle::badge);
    ASSERT_EQ(on.shapes.size(), 1u);
    EXPECT_EQ(on.shapes[0].kind, Kind::badge);
    EXPECT_EQ(on.shapes[0].radius, 8);
    EXPECT_EQ(on.shapes[0].starCenter, (MenuBarIcon::Point{9, 8.7}));

    const auto off = MenuBarIcon::drawing(false, MenuBarIconStyle::badge);
    ASSERT_EQ(off.shapes.size(), 2u);
    EXPECT_EQ(off.shapes[0].kind, Kind::circle);
    EXPECT_EQ(off.shapes[0].lineWidth, 1.3);
    EXPECT_EQ(off.shapes[1].lineWidth, 1.1);
    EXPECT_EQ(off.shapes[0].alpha, 1.0);
    EXPECT_EQ(off.alpha, 1.0);
}

TEST(MenuBarIcon, TheTwisterShowsTheConnectionOnlyThroughItsAlpha) {
    const auto on = MenuBarIcon::drawing(true, MenuBarIconStyle::twister);
    const auto off = MenuBarIcon::drawing(false, MenuBarIconStyle::twister);
    EXPECT_EQ(on.shapes, off.shapes);
    EXPECT_EQ(on.alpha, 1.0);
    EXPECT_EQ(off.alpha, 0.5);
    ASSERT_EQ(on.shapes.size(), 5u);
    EXPECT_EQ(on.shapes[0].width, 14);
    EXPECT_EQ(on.shapes[0].height, 16);
    EXPECT_EQ(on.shapes[1].center, (MenuBarIcon::Point{9 - 3.2, 9 - 3.6}));
    EXPECT_EQ(on.shapes[1].radius, 2.1);
}

}  // namespace
}  // namespace veldrin::menu_bar_icon_tests
