#include "Veldrin/UI/Models/Dashboard/PanelGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace veldrin::PanelGeometry {

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace panel_geometry_tests {
namespace {

// A 1440 × 900 primary screen whose visible frame loses 24 points to a top bar.
const Rect kScreen{0, 0, 1440, 900};
const Rect kVisible{0, 0, 1440, 876};

TEST(PanelGeometry, MenuBarPanelPlacement) {
    struct Case {
        const char* name;
        Size panel;
        std::optional<TrayIcon> tray;
        Rect visible;
        Rect expected;
        double anchorTop;
    };
    const Case cases[] = {
        // Hangs 4 below the icon, centred under it.
        {"top tray",
         {400, 300},
         TrayIcon{{1000, 876, 24, 24}, kScreen},
         kVisible,
         {812, 572, 400, 300},
         872},
        // Centred under an icon near the right edge, then pulled 8 inside the visible frame.
        {"top tray near the right edge",
         {400, 300},
         TrayIcon{{1400, 876, 24, 24}, kScreen},
         kVisible,
         {1032, 572, 400, 300},
         872},
        {"top tray near the left edge",
         {400, 300},
         TrayIcon{{10, 876, 24, 24}, kScreen},
         kVisible,
         {8, 572, 400, 300},
         872},
        // A bottom tray: the panel stands above the icon, its bottom 4 points above it.
        {"bottom tray",
         {400, 300},
         TrayIcon{{1000, 0, 24, 30}, kScreen},
         {0, 30, 1440, 870},
         {812, 34, 400, 300},
         334},
        // A tray at neither edge, and no tray: top right of the visible frame, 8 and 4 in.
        {"tray at the side",
         {400, 300},
         TrayIcon{{1410, 400, 24, 24}, kScreen},
         kVisible,
         {1032, 572, 400, 300},
         872},
        {"zero-width icon",
         {400, 300},
         TrayIcon{{1000, 876, 0, 24}, kScreen},
         kVisible,
         {1032, 572, 400, 300},
         872},
        {"no tray", {400, 300}, std::nullopt, kVisible, {1032, 572, 400, 300}, 872},
        // Wider than the visible frame: the right bound wins, left of minX + 8.
        {"wide panel",
         {1000, 300},
         TrayIcon{{400, 876, 24, 24}, kScreen},
         {0, 0, 800, 876},
         {-208, 572, 1000, 300},
         872},
    };
    for (const Case& c : cases) {
        const Placement placed = underTray(c.panel, c.tray, c.visible);
        EXPECT_EQ(placed.frame, c.expected) << c.name;
        EXPECT_EQ(placed.anchorTop, c.anchorTop) << c.name;
    }
}

TEST(PanelGeometry, ControllerWindowUsesItsSavedCornerOnlyOnAScreenAndWhollyOnIt) {
    const std::vector<Rect> screens{kVisible, {1440, 0, 1920, 1080}};
    struct Case {
        const char* name;
        std::optional<std::string> saved;
        Rect expected;
    };
    const Case cases[] = {
        {"nothing saved: centred, 60 below the top", std::nullopt, {520, 416, 400, 400}},
        {"saved on the second screen", "{2000, 900}", {2000, 500, 400, 400}},
        {"saved partly on a screen: moved onto it", "{-390, 300}", {0, 0, 400, 400}},
        {"saved 4 above the visible top", "{100, 880}", {100, 476, 400, 400}},
        {"saved across two screens: onto the one with more of it",
         "{1300, 800}",
         {1440, 400, 400, 400}},
        {"saved off every screen", "{5000, 300}", {520, 416, 400, 400}},
        {"saved just below every screen", "{100, 0}", {520, 416, 400, 400}},
        {"unreadable", "not a point", {520, 416, 400, 400}},
        {"non-finite", "{nan, 300}", {520, 416, 400, 400}},
    };
    for (const Case& c : cases) {
        const Placement placed = deviceWindow({400, 400}, kVisible, c.saved, screens);
        EXPECT_EQ(placed.frame, c.expected) << c.name;
        EXPECT_EQ(placed.anchorTop, c.expected.maxY()) << c.name;
    }
    // With no screen connected no saved corner is kept.
    EXPECT_EQ(deviceWindow({400, 400}, Rect{}, "{10, 500}", {}).frame,
              (Rect{-200, -460, 400, 400}));
}

TEST(PanelGeometry, TopLeftCornerTextRoundTrips) {
    EXPECT_EQ(topLeftKey("Twister"), "window.Twister.topLeft");
    EXPECT_EQ(pointText({100, 850}), "{100, 850}");
    EXPECT_EQ(pointText({-12.5, 0.25}), "{-12.5, 0.25}");
    EXPECT_EQ(parsePoint("{-12.5, 0.25}"), (Point{-12.5, 0.25}));
    EXPECT_EQ(parsePoint(" { 3 ,4 } "), (Point{3, 4}));
    for (const char* bad : {"", "{}", "{1}", "{1, 2", "1, 2", "{1, 2} x", "{a, 2}", "{inf, 2}"}) {
        EXPECT_EQ(parsePoint(bad), std::nullopt) << bad;
    }
}

TEST(PanelGeometry, FitHoldsTheTopEdgeAndStaysInside) {
    const Rect current{100, 500, 400, 300};  // top at 800
    EXPECT_EQ(fit({400, 500}, std::nullopt, current, kVisible), (Rect{100, 300, 400, 500}));
    EXPECT_EQ(fit({400, 500}, 850.0, current, kVisible), (Rect{100, 350, 400, 500}));
    // x clamped 8 in on both sides, the right bound last.
    EXPECT_EQ(fit({400, 300}, 800.0, {-50, 500, 400, 300}, kVisible), (Rect{8, 500, 400, 300}));
    EXPECT_EQ(fit({600, 300}, 800.0, {1000, 500, 400, 300}, kVisible), (Rect{832, 500, 600, 300}));
    EXPECT_EQ(fit({2000, 300}, 800.0, {100, 500, 400, 300}, kVisible),
              (Rect{-568, 500, 2000, 300}));
    // Zero sizes and an unchanged frame change nothing.
    EXPECT_EQ(fit({0, 300}, 800.0, current, kVisible), std::nullopt);
    EXPECT_EQ(fit({400, 0}, 800.0, current, kVisible), std::nullopt);
    EXPECT_EQ(fit({400, 300}, 800.0, current, kVisible), std::nullopt);
    // Wholly inside vertically: a low anchor lifts the frame, and for a frame taller than the
    // visible frame the top edge wins.
    EXPECT_EQ(fit({400, 500}, 300.0, current, kVisible), (Rect{100, 0, 400, 500}));
    EXPECT_EQ(fit({400, 900}, 800.0, current, kVisible), (Rect{100, -24, 400, 900}));

    // A resize keeps the top at the anchor, else the origin's y.
    EXPECT_EQ(resizedOrigin({100, 500, 400, 200}, 800.0, kVisible), (Point{100, 600}));
    EXPECT_EQ(resizedOrigin({1300, 500, 400, 200}, std::nullopt, kVisible), (Point{1032, 500}));
}

TEST(PanelGeometry, InspectorBesideThePanel) {
    struct Case {
        const char* name;
        Rect panel;
        std::optional<Rect> visible;
        InspectorFrame expected;
    };
    const Case cases[] = {
        {"right, full height", {100, 0, 400, 876}, kVisible, {{508, 96, 340, 780}, false}},
        {"right, short panel low on the screen",
         {100, 100, 400, 300},
         kVisible,
         {{508, 8, 340, 392}, false}},
        // P.maxX + 8 + 340 = V.maxX - 8 exactly: still on the right.
        {"right at the boundary", {684, 400, 400, 400}, kVisible, {{1092, 20, 340, 780}, false}},
        {"left one point past it", {685, 400, 400, 400}, kVisible, {{337, 20, 340, 780}, true}},
        // The panel resting 4 past the visible top (as while it slides in): the inspector
        // stays below the top edge.
        {"panel past the top", {100, 480, 400, 400}, kVisible, {{508, 96, 340, 780}, false}},
        // Room on neither side: the side with more room, never past the visible frame's edge
        // (the panel's edge is covered then; `roomForInspector` moves the panel first).
        {"more room on the right, panel past the left edge",
         {-100, 400, 1200, 400},
         kVisible,
         {{1100, 20, 340, 780}, false}},
        {"more room on the left", {310, 400, 1000, 400}, kVisible, {{0, 20, 340, 780}, true}},
        {"as much room on both sides: the right",
         {300, 400, 840, 400},
         kVisible,
         {{1100, 20, 340, 780}, false}},
        {"no visible frame: no limits",
         {100, -500, 400, 400},
         std::nullopt,
         {{508, -880, 340, 780}, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inspectorFrame(c.panel, c.visible), c.expected) << c.name;
    }
}

TEST(PanelGeometry, APanelWithoutRoomForTheInspectorMovesTheLeastThatMakesIt) {
    struct Case {
        const char* name;
        Rect panel;
        std::optional<double> shift;
    };
    // The inspector needs 8 + 340 + 8 = 356 beside the panel.
    const Case cases[] = {
        {"room on the right", {100, 400, 400, 400}, std::nullopt},
        {"room on the left only", {900, 400, 400, 400}, std::nullopt},
        {"356 on the left exactly", {356, 400, 800, 400}, std::nullopt},
        {"more room on the left: moves right", {330, 400, 800, 400}, 26.0},
        {"more room on the right: moves left", {200, 400, 900, 400}, -16.0},
        {"as much on both sides: moves left", {300, 400, 840, 400}, -56.0},
        {"screen too narrow for both", {200, 400, 1100, 400}, std::nullopt},
        {"panel past the left edge stays", {-10, 400, 1200, 400}, std::nullopt},
        {"panel past the right edge stays", {300, 400, 1200, 400}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shift = roomForInspector(c.panel, kVisible);
        EXPECT_EQ(shift, c.shift) << c.name;
        if (!shift) continue;
        // Moved, the inspector fits beside it and covers none of it.
        Rect moved = c.panel;
        moved.x += *shift;
        const Rect inspector = inspectorFrame(moved, kVisible).frame;
        EXPECT_FALSE(inspector.intersects(moved)) << c.name;
        EXPECT_GE(inspector.minX(), kVisible.minX() + 8) << c.name;
        EXPECT_LE(inspector.maxX(), kVisible.maxX() - 8) << c.name;
        EXPECT_GE(moved.minX(), kVisible.minX()) << c.name;
        EXPECT_LE(moved.maxX(), kVisible.maxX()) << c.name;
    }
}

TEST(PanelGeometry, ResizeZoomsTheFaceWithinBounds) {
    const ResizeStart start{1.2, {500, 400}, {540, 480}};
    // The frame grew 100 wide and 40 tall: the smaller ratio (440 / 400) wins.
    EXPECT_DOUBLE_EQ(resizeZoom(start, {640, 520}), 1.2 * 1.1);
    EXPECT_EQ(resizeZoom(start, {200, 100}), 0.5);
    EXPECT_EQ(resizeZoom(start, {3000, 3000}), 2.5);

    EXPECT_EQ(zoomEntry(1.2005, 1.2), std::nullopt);
    EXPECT_EQ(zoomEntry(1.0005, 1.2), ZoomEntry{});
    EXPECT_EQ(zoomEntry(1.32, 1.2), ZoomEntry{1.32});
}

TEST(PanelGeometry, EditSlotNamesTheControlAndIgnoresOtherNumbers) {
    EXPECT_EQ(slotChoice(300), (SlotChoice{2, 12}));
    EXPECT_EQ(slotChoice(70), (SlotChoice{0, 22}));
    EXPECT_EQ(slotChoice(0), (SlotChoice{0, 0}));
    EXPECT_EQ(slotChoice(255), (SlotChoice{3, 63}));
    EXPECT_EQ(slotChoice(511), (SlotChoice{3, 63}));
    for (std::int64_t bad :
         {std::int64_t{-1}, std::int64_t{-256}, std::int64_t{512}, std::int64_t{1} << 40}) {
        EXPECT_EQ(slotChoice(bad), std::nullopt) << bad;
    }
}

TEST(PanelGeometry, LevelsAndClosingByItself) {
    using enum WindowLevel;
    struct Case {
        bool isDeviceWindow, keepsOnTop, isPinned;
        WindowLevel level;
    };
    const Case cases[] = {
        {false, true, true, floating},   {false, false, true, floating},
        {false, true, false, popUpMenu}, {false, false, false, popUpMenu},
        {true, true, true, floating},    {true, true, false, popUpMenu},
        {true, false, true, normal},     {true, false, false, normal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowLevel(c.isDeviceWindow, c.keepsOnTop, c.isPinned), c.level)
            << "device " << c.isDeviceWindow << " on top " << c.keepsOnTop << " pinned "
            << c.isPinned;
    }
    EXPECT_TRUE(closesByItself(true, false));
    EXPECT_FALSE(closesByItself(true, true));
    EXPECT_FALSE(closesByItself(false, false));
}

TEST(PanelGeometry, ShowAndHideAnimations) {
    const Rect frame{100, 500, 400, 300};
    PanelLifecycle panel;
    EXPECT_EQ(panel.show(frame, false, false, false),
              (Animation{{100, 508, 400, 300}, 0, frame, 1, 0.18, Easing::easeOut}));
    EXPECT_EQ(panel.show(frame, false, false, true),
              (Animation{frame, 0, frame, 1, 0.18, Easing::easeOut}));

    Animation out;
    const auto g = panel.hide(frame, false, out);
    EXPECT_EQ(out, (Animation{frame, 1, {100, 508, 400, 300}, 0, 0.14, Easing::easeIn}));
    EXPECT_TRUE(panel.isClosing());
    EXPECT_EQ(panel.finishHide(g), frame);
    EXPECT_FALSE(panel.isClosing());

    panel.hide(frame, true, out);
    EXPECT_EQ(out.to, frame);
}

TEST(PanelGeometry, ShowDuringAHideKeepsThePanel) {
    const Rect resting{100, 500, 400, 300};
    const Rect halfRaised{100, 504, 400, 300};
    for (bool pinned : {false, true}) {
        PanelLifecycle panel;
        Animation out;
        const auto g = panel.hide(resting, false, out);
        const Animation in = panel.show(halfRaised, true, pinned, false);
        EXPECT_EQ(in.to, pinned ? resting : halfRaised) << "pinned " << pinned;
        EXPECT_EQ(in.from, halfRaised) << "pinned " << pinned;
        EXPECT_FALSE(panel.isClosing());
        // The stale completion does nothing.
        EXPECT_EQ(panel.finishHide(g), std::nullopt) << "pinned " << pinned;
    }
}

TEST(PanelGeometry, InspectorSlidesTowardsThePanel) {
    const InspectorFrame right{{508, 88, 340, 780}, false};
    const InspectorFrame left{{152, 88, 340, 780}, true};
    EXPECT_EQ(inspectorIn(right, {}, false, 1).from, (Rect{492, 88, 340, 780}));
    EXPECT_EQ(inspectorIn(left, {}, false, 1).from, (Rect{168, 88, 340, 780}));
    EXPECT_EQ(inspectorIn(right, {}, false, 1).fromAlpha, 0);
    EXPECT_EQ(inspectorIn(right, {}, true, 1).duration, 0.2);
    // Already on screen: it moves from where it is.
    const Rect there{400, 88, 340, 780};
    EXPECT_EQ(inspectorIn(right, there, true, 0.5).from, there);
    EXPECT_EQ(inspectorIn(right, there, true, 0.04).fromAlpha, 0);

    const Rect panel{500, 88, 400, 780};
    EXPECT_EQ(inspectorOut({152, 88, 340, 780}, panel),
              (Animation{{152, 88, 340, 780}, 1, {168, 88, 340, 780}, 0, 0.2, Easing::easeIn}));
    EXPECT_EQ(inspectorOut({908, 88, 340, 780}, panel).to, (Rect{892, 88, 340, 780}));
}

TEST(PanelGeometry, DragMovesOnlyBeyondThreePoints) {
    PanelDrag drag;
    EXPECT_EQ(drag.drag({10, 10}), std::nullopt) << "no press";

    drag.press({100, 100}, {500, 400});
    EXPECT_EQ(drag.drag({103, 100}), std::nullopt) << "3 points";
    EXPECT_EQ(drag.drag({102, 102}), std::nullopt) << "2.8 points";
    // The first move beyond the threshold jumps by the whole travel and starts the drag once.
    EXPECT_EQ(drag.drag({103, 102}), (PanelDrag::Move{{503, 402}, true}));
    EXPECT_EQ(drag.drag({101, 100}), (PanelDrag::Move{{501, 400}, false}));
    drag.release();
    EXPECT_FALSE(drag.isDragging());
    EXPECT_EQ(drag.drag({200, 200}), std::nullopt) << "after release";
}

TEST(PanelGeometry, FlipsBetweenCoordinateDirections) {
    EXPECT_EQ(flipped({100, 500, 400, 300}, 900), (Rect{100, 100, 400, 300}));
    EXPECT_EQ(flipped(flipped({100, 500, 400, 300}, 900), 900), (Rect{100, 500, 400, 300}));
}

}  // namespace
}  // namespace panel_geometry_tests
}  // namespace veldrin::PanelGeometry
