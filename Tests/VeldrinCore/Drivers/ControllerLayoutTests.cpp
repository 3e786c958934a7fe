#include <gtest/gtest.h>

#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin::controller_layout_tests {
namespace {

ControllerLayout layoutWith(std::vector<ControlKind> kinds, int columns = 4) {
    ControllerLayout layout;
    layout.deviceName = "Test";
    layout.shortName = "Test";
    layout.bankCount = 4;
    layout.controlsPerBank = static_cast<int>(kinds.size());
    layout.columns = columns;
    layout.controlKinds = std::move(kinds);
    layout.configKey = "VeldrinCore.config.test.v1";
    return layout;
}

TEST(ControllerLayout, NumberedUnitsGetSuffixedNamesAndKeys) {
    const auto& twister = ControllerLayout::twister();
    EXPECT_EQ(twister.numbered(0), twister);
    EXPECT_EQ(twister.numbered(1), twister);
    const auto third = twister.numbered(3);
    EXPECT_EQ(third.deviceName, "Midi Fighter Twister 3");
    EXPECT_EQ(third.shortName, "Twister 3");
    EXPECT_EQ(third.configKey, "VeldrinCore.config.v1.3");
    EXPECT_EQ(third.instance, 3);
    EXPECT_TRUE(third.isTwister());

    auto plugin = layoutWith({});
    plugin.configKey = "VeldrinCore.config.kkPlugin.v1";
    auto web = layoutWith({});
    web.configKey = "VeldrinCore.config.webController.v1";
    EXPECT_TRUE(plugin.isPluginLink());
    EXPECT_FALSE(plugin.numbered(2).isPluginLink());
    EXPECT_TRUE(web.isWebController());
    EXPECT_FALSE(web.numbered(2).isWebController());
    EXPECT_EQ(plugin.symbol(), "pianokeys");
}

TEST(ControllerLayout, SlotsAndLayerIdsNameTheSameControl) {
    const auto& twister = ControllerLayout::twister();
    EXPECT_EQ(ControllerLayout::controlIndex(300), 12);
    EXPECT_EQ(ControllerLayout::controlIndex(44), 12);
    EXPECT_EQ(ControllerLayout::bankOf(300), 2);
    EXPECT_FALSE(twister.contains(255));
    EXPECT_TRUE(twister.contains(63));
    EXPECT_EQ(ControllerLayout::bankOf(63), 3);
    EXPECT_EQ(ControllerLayout::controlIndex(63), 15);
}

TEST(ControllerLayout, GeneratedNamesNumbersAndTags) {
    const auto& twister = ControllerLayout::twister();
    EXPECT_EQ(twister.controlName(0), "Knob 1");
    EXPECT_EQ(twister.controlName(15), "Knob 16");
    EXPECT_EQ(twister.controlTag(15), "16");

    const auto mixed = layoutWith({ControlKind::fader, ControlKind::litFader, ControlKind::knob});
    EXPECT_EQ(mixed.controlName(0), "Fader 1");
    EXPECT_EQ(mixed.controlName(1), "Fader 2");
    EXPECT_EQ(mixed.controlName(2), "Knob 1");

    auto labelled =
        layoutWith({ControlKind::fader, ControlKind::pad, ControlKind::knob, ControlKind::knob});
    labelled.labels = std::vector<std::string>{"Fader 1", "Pad 12", "Master", "Knob 07"};
    struct Row {
        int id;
        int number;
        const char* tag;
    };
    for (const Row& row : {Row{0, 1, "F1"}, Row{1, 12, "P12"}, Row{2, 3, "M3"}, Row{3, 7, "K7"},
                           Row{256 + 16 + 1, 12, "P12"}}) {
        EXPECT_EQ(labelled.controlNumber(row.id), row.number) << row.id;
        EXPECT_EQ(labelled.controlTag(row.id), row.tag) << row.id;
    }

    auto alike = layoutWith({ControlKind::knob, ControlKind::knob});
    alike.labels = std::vector<std::string>{"Knob 1", "Knob 2"};
    EXPECT_EQ(alike.controlTag(1), "2");
    auto sharedInitial = layoutWith({ControlKind::knob, ControlKind::pad});
    sharedInitial.labels = std::vector<std::string>{"Pan 1", "Pad 1"};
    EXPECT_EQ(sharedInitial.controlTag(0), "Pa1");
    EXPECT_EQ(sharedInitial.controlTag(1), "Pa1");
}

TEST(ControllerLayout, GridAndCapabilitiesFallBackOutsideTheirLists) {
    const auto ten = layoutWith(std::vector<ControlKind>(10, ControlKind::knob), 4);
    EXPECT_EQ(ten.gridRows(), 3);
    EXPECT_EQ(ten.gridColumns(), 4);
    EXPECT_EQ(ten.control(2, 1), 9);
    EXPECT_EQ(ten.control(2, 3), std::nullopt);
    EXPECT_EQ(ControllerLayout::twister().gridRows(), 4);

    auto placed = layoutWith({ControlKind::pad, ControlKind::pad, ControlKind::fader});
    placed.positions = std::vector<GridPosition>{{0, 2}, {1, 0}, {0, 2}};
    placed.pressable = std::vector<bool>{true, false};
    placed.shapes = std::vector<std::optional<std::string>>{"circle", std::nullopt};
    EXPECT_EQ(placed.gridColumns(), 3);
    EXPECT_EQ(placed.gridRows(), 2);
    EXPECT_EQ(placed.control(0, 2), 0);  // the first matching position wins
    EXPECT_EQ(placed.control(1, 1), std::nullopt);
    EXPECT_TRUE(placed.canPress(0));
    EXPECT_FALSE(placed.canPress(1));
    EXPECT_FALSE(placed.canPress(2));  // outside a present list
    EXPECT_TRUE(placed.canLight(2));   // no list: every control lights
    EXPECT_FALSE(placed.canTurn(0));
    EXPECT_TRUE(placed.canTurn(40));  // outside the kinds: a knob with a ring
    EXPECT_EQ(placed.padShape(0), "circle");
    EXPECT_EQ(placed.padShape(1), "square");
    EXPECT_FALSE(placed.padHasRim(0));
    EXPECT_EQ(placed.knobStyle(2), "ring");
    EXPECT_EQ(layoutWith({ControlKind::knob, ControlKind::endlessKnob}).knobStyle(1), "encoder");
    EXPECT_EQ(layoutWith({ControlKind::knob}).knobStyle(0), "pot");
}

TEST(ControllerLayout, SymbolFollowsTheModelAndItsControls) {
    EXPECT_EQ(ControllerLayout::twister().numbered(2).symbol(), "dial.medium");
    EXPECT_EQ(layoutWith({}).symbol(), "dial.low");
    EXPECT_EQ(layoutWith({ControlKind::pad, ControlKind::knob}).symbol(), "square.grid.3x3.fill");
    EXPECT_EQ(layoutWith({ControlKind::litFader, ControlKind::knob, ControlKind::fader}).symbol(),
              "slider.vertical.3");
    EXPECT_EQ(layoutWith({ControlKind::knob, ControlKind::knob, ControlKind::pad}).symbol(),
              "dial.low");
    EXPECT_TRUE(layoutWith({ControlKind::endlessKnob}).hasEndlessKnobs());
}

TEST(PressProfile, TheThreeSharedProfilesDiffer) {
    EXPECT_NE(PressProfile::standard(), PressProfile::buttons());
    EXPECT_NE(PressProfile::standard(), PressProfile::none());
    EXPECT_NE(PressProfile::buttons(), PressProfile::none());
    auto standardWithoutTurn = PressProfile::standard();
    standardWithoutTurn.pushAndTurn = false;
    EXPECT_EQ(standardWithoutTurn, PressProfile::buttons());
    EXPECT_EQ(PressProfile::none().press, std::nullopt);
    EXPECT_EQ(PressProfile::standard().longPressHelp,
              "Hold the switch for half a second. A long press replaces the usual press action "
              "(releasing afterwards does nothing).");
}

}  // namespace
}  // namespace veldrin::controller_layout_tests
