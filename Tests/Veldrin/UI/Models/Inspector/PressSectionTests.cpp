#include "Veldrin/UI/Models/Inspector/PressSection.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "VeldrinCore/Drivers/KompleteKontrol/KompleteKontrolDriver.h"

namespace veldrin::test::press_section_tests {
namespace {

using test::configWith;
using test::InspectorFixture;
using V = std::vector<std::string>;

ControllerLayout withPresses(const PressProfile& presses, std::string key) {
    ControllerLayout layout = ControllerLayout::twister();
    layout.configKey = std::move(key);
    layout.presses = presses;
    return layout;
}

ControllerLayout kompleteKontrol() {
    return KompleteKontrolDriver::makeLayout();
}

// The section's rows by title, in order.
V rowsOf(const KnobInspector& knob) {
    const PressSection s(knob);
    V rows;
    if (auto g = s.pressing()) rows.push_back(g->title);
    if (auto p = s.pushMode())
        rows.push_back(p->readValue ? "Push mode: " + *p->readValue : "Push mode");
    if (auto p = s.switchLED()) rows.push_back(p->title);
    if (auto p = s.pushTurn()) rows.push_back(p->title);
    if (auto g = s.longPress()) rows.push_back(g->title);
    if (auto g = s.doublePress()) rows.push_back(g->title);
    return rows;
}

std::string footerOf(const KnobInspector& knob) {
    const auto f = PressSection(knob).footer();
    if (!f) return "";
    return (f->isWarning ? "! " : "") + f->text;
}

TEST(PressSection, RowsFollowTheKindTheLayerAndThePressProfile) {
    struct Case {
        const char* name;
        ControllerLayout layout;
        TargetKind kind;
        std::int64_t id;
        V rows;
    };
    const Case cases[] = {
        {"unassigned Twister knob",
         ControllerLayout::twister(),
         TargetKind::none,
         1,
         {"Push mode"}},
        {"Console knob",
         ControllerLayout::twister(),
         TargetKind::command,
         1,
         {"Pressing", "Push mode", "Switch LED", "Push + turn", "Long press", "Double press"}},
        {"keys",
         ControllerLayout::twister(),
         TargetKind::keyboard,
         1,
         {"Push mode", "Switch LED", "Push + turn", "Long press", "Double press"}},
        {"wheel",
         ControllerLayout::twister(),
         TargetKind::wheel,
         1,
         {"Push mode", "Switch LED", "Push + turn", "Long press", "Double press"}},
        {"Shift",
         ControllerLayout::twister(),
         TargetKind::shift,
         1,
         {"Push mode", "Switch LED", "Push + turn", "Long press", "Double press"}},
        {"a turn that drives nothing",
         ControllerLayout::twister(),
         TargetKind::uaConsole,
         1,
         {"Push mode", "Switch LED", "Push + turn", "Long press", "Double press"}},
        {"Shift layer",
         ControllerLayout::twister(),
         TargetKind::command,
         257,
         {"Pressing", "Switch LED"}},
        {"buttons",
         withPresses(PressProfile::buttons(), "VeldrinCore.config.b.v1"),
         TargetKind::command,
         1,
         {"Pressing", "Switch LED", "Long press", "Double press"}},
        {"Komplete Kontrol",
         kompleteKontrol(),
         TargetKind::command,
         1,
         {"Pressing", "Solo + button", "Double press"}},
        {"pad",
         test::faceBoxLayout({ControlKind::pad}, Face{100, 100, 12, {}}),
         TargetKind::command,
         0,
         {"Pressing"}},
    };
    for (const Case& c : cases) {
        InspectorFixture x({}, c.layout);
        x.assign(static_cast<int>(c.id), c.kind);
        EXPECT_EQ(rowsOf(x.at(c.id)), c.rows) << c.name;
    }
}

TEST(PressSection, ToggleModesHideTheGesturesButKeepTheirValues) {
    InspectorFixture x(configWith(2, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.longPress = GestureAction::toggleShift();
    }));
    PressSection::setPushMode(*x.engine, 2, PushMode::noteToggle);
    EXPECT_EQ(rowsOf(x.at(2)), (V{"Pressing", "Push mode", "Switch LED"}));
    EXPECT_EQ(footerOf(x.at(2)),
              "Use a hold mode (CC Hold, the Midi Fighter Utility's default) for push-and-turn, "
              "long press and double press.");
    EXPECT_EQ(x.mapping(2).longPress, GestureAction::toggleShift());
    PressSection::setPushMode(*x.engine, 2, PushMode::ccHold);
    EXPECT_EQ(rowsOf(x.at(2)).back(), "Double press");
    EXPECT_EQ(footerOf(x.at(2)), "");
}

TEST(PressSection, PushTurnOffersFineAdjustExceptForKeysUnlessStored) {
    InspectorFixture x;
    x.assign(3, TargetKind::keyboard);
    auto titles = [&] {
        V out;
        const auto pushTurn = PressSection(x.at(3)).pushTurn();
        for (const auto& option : pushTurn->options) {
            out.push_back(option.title + (option.isCurrent ? " ✓" : ""));
        }
        return out;
    };
    EXPECT_EQ(titles(), (V{"Nothing ✓", "Shift layer"}));
    PressSection::setPushTurn(*x.engine, 3, PushTurnAction::fine);
    EXPECT_EQ(titles(), (V{"Nothing", "Shift layer", "Fine adjust ✓"}));
    x.assign(4, TargetKind::command);
    EXPECT_EQ(PressSection(x.at(4)).pushTurnOptions(),
              (std::vector<PushTurnAction>{PushTurnAction::none, PushTurnAction::fine,
                                           PushTurnAction::alternate}));
}

TEST(PressSection, FooterRulesInOrder) {
    InspectorFixture x;
    x.assign(5, TargetKind::command);
    EXPECT_EQ(footerOf(x.at(5)), "");
    PressSection::setPushTurn(*x.engine, 5, PushTurnAction::alternate);
    EXPECT_EQ(
        footerOf(x.at(5)),
        "! Set up this knob's Shift layer (the Shift layer button above) for push-and-turn to "
        "switch to.");
    x.assign(261, TargetKind::command);
    EXPECT_EQ(footerOf(x.at(5)), "");
    EXPECT_EQ(footerOf(x.at(261)),
              "Pressing does this layer's push action while Shift is on. Push mode and gestures "
              "belong to the knob (its main setup).");
    EXPECT_EQ(footerOf(x.at(262)), "Push mode and gestures belong to the knob (its main setup).");

    // A controller's own press note comes first on the main layer, whatever the push mode.
    InspectorFixture kk({}, kompleteKontrol());
    kk.assign(0, TargetKind::command);
    ASSERT_TRUE(PressSection(kk.at(0)).longPress());
    EXPECT_EQ(PressSection(kk.at(0)).longPress()->help,
              "Hold Solo and press the button above the knob's screen (or press Solo for the "
              "selected knob). Without an action here, a UA Console channel is soloed, and "
              "anything else is pressed (so Solo stops a playing app, like Mute).");
    PressSection::setPushMode(*kk.engine, 0, PushMode::ccToggle);
    EXPECT_EQ(footerOf(kk.at(0)),
              "Press the button above the knob's screen once to select the knob, again to press "
              "it. Or hold Mute and press the button (or press Mute for the selected knob).");
    EXPECT_EQ(*kk.at(0).pressSectionTitle(), "Button again, or Mute");
}

TEST(PressSection, PushModeIsReadOnlyOnceTheTwisterWasRead) {
    InspectorFixture x;
    x.assign(6, TargetKind::command);
    const auto picker = PressSection(x.at(6)).pushMode();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->readValue);
    EXPECT_EQ(picker->options.size(), 4u);
    EXPECT_TRUE(picker->options[1].isCurrent);  // CC Hold
    EXPECT_FALSE(PressSection(x.at(262)).pushMode());

    x.readTwisterKnob(6, 6, 6);
    EXPECT_EQ(*PressSection(x.at(6)).pushMode()->readValue, "CC Hold");
    EXPECT_EQ(*PressSection(x.at(262)).pushMode()->readValue, "CC Hold");
    x.readTwisterKnob(6, 6, 6, std::nullopt, 9);
    EXPECT_EQ(*PressSection(x.at(6)).pushMode()->readValue, "Unknown (9)");
}

}  // namespace
}  // namespace veldrin::test::press_section_tests
