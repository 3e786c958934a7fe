#include "Veldrin/UI/Models/Inspector/GestureActionPicker.h"

#include <gtest/gtest.h>

#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin::test::gesture_action_picker_tests {
namespace {

using test::configWith;
using test::InspectorFixture;
using V = std::vector<std::string>;

// Section headers as "[header]", the chosen entry with a trailing " ✓".
V menu(const GestureActionPicker& picker) {
    V out;
    for (const auto& entry : picker.entries()) {
        out.push_back(entry.isHeader ? "[" + entry.title + "]"
                                     : entry.title + (entry.isSelected ? " ✓" : ""));
    }
    return out;
}

GestureActionPicker pickerOf(InspectorFixture& x, std::int64_t id, bool stepsFirst = true,
                             const UAChannel* channel = nullptr) {
    const EncoderMapping m = x.mapping(id);
    return GestureActionPicker(*x.engine, "Pressing", m.pressAction, m, channel,
                               stepsFirst ? "Its own action" : "Nothing", stepsFirst);
}

const V kSteps{"[Turn Up / Down]", "Turn Up 1%",   "Turn Up 2%",   "Turn Up 5%",   "Turn Up 10%",
               "Turn Down 1%",     "Turn Down 2%", "Turn Down 5%", "Turn Down 10%"};
const V kAnything{"[Anything]", "Toggle Shift", "Open App", "Run Shortcut", "Press Keys"};

V joined(std::initializer_list<V> parts) {
    V out;
    for (const V& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

UAChannel micChannel() {
    UAChannel channel;
    channel.path = "/devices/0/inputs/0";
    channel.name = "Mic 1";
    channel.kind = UAChannel::Kind::input;
    return channel;
}

TEST(GestureActionPicker, SectionsStandInOrderWithStepsFirstOrAfterTheLevels) {
    const UAChannel channel = micChannel();
    InspectorFixture x(configWith(3, [&](EncoderMapping& m) {
        m.kind = TargetKind::uaConsole;
        m.parameter = channel.path;
        m.uaTurn = "FaderLevelTapered";
        m.uaPush = "Mute";
    }));
    x.engine->scenes().saveSnapshot("Scene 1");
    x.engine->setups().saveSetup("Live");
    V console{"[Console]", "Reset Fader"};
    for (const UAControl& c : channel.pushOptions()) {
        if (c.path != "Mute") console.push_back("Toggle " + c.label);
    }
    const V level{"[Level]", "Set to current level (0%)"};
    const V tail{"[Scenes]", "Recall \u201CScene 1\u201D", "[Setups]",
                 "Switch to \u201CLive\u201D"};
    EXPECT_EQ(menu(pickerOf(x, 3, true, &channel)),
              joined({{"Its own action ✓"}, kSteps, kAnything, console, level, tail}));
    EXPECT_EQ(menu(pickerOf(x, 3, false, &channel)),
              joined({{"Nothing ✓"}, kAnything, console, level, kSteps, tail}));
}

TEST(GestureActionPicker, KindsDecideTheStepAndLevelSections) {
    InspectorFixture x;
    x.assign(1, TargetKind::keyboard);
    EXPECT_EQ(menu(pickerOf(x, 1)), joined({{"Its own action ✓"}, kAnything}));
    // A UA Console knob without a turn control: levels, no steps, a Console section without
    // a reset entry.
    x.assign(2, TargetKind::uaConsole);
    EXPECT_EQ(menu(pickerOf(x, 2)), joined({{"Its own action ✓"},
                                            kAnything,
                                            {"[Console]"},
                                            {"[Level]", "Set to current level (0%)"}}));
    EXPECT_EQ(
        menu(pickerOf(x, 0)),
        joined(
            {{"Its own action ✓"}, kSteps, kAnything, {"[Level]", "Set to current level (0%)"}}));
}

TEST(GestureActionPicker, AStoredToggleOfThePushSwitchIsListedLast) {
    const UAChannel channel = micChannel();
    InspectorFixture x(configWith(3, [&](EncoderMapping& m) {
        m.kind = TargetKind::uaConsole;
        m.parameter = channel.path;
        m.uaPush = "Mute";
        m.pressAction = GestureAction::uaToggle("Mute");
    }));
    const V entries = menu(pickerOf(x, 3, true, &channel));
    const auto level = std::find(entries.begin(), entries.end(), "[Level]");
    ASSERT_NE(level, entries.end());
    EXPECT_EQ(*(level - 1), "Toggle Mute ✓");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Toggle Mute ✓"), 1);
}

TEST(GestureActionPicker, LevelsOfferTheStoredLevelAndTheKnobsPosition) {
    EXPECT_EQ(GestureActionPicker::currentLevel(63), 0.5);
    EXPECT_EQ(GestureActionPicker::currentLevel(64), 0.5);
    EXPECT_EQ(GestureActionPicker::currentLevel(127), 1.0);

    InspectorFixture x;
    x.assign(4, TargetKind::command);
    x.f.driver->send(ControllerEvent::Turned{4, 64});
    auto levels = [&] {
        V out;
        bool inLevel = false;
        for (const auto& entry : pickerOf(x, 4).entries()) {
            if (entry.isHeader)
                inLevel = entry.title == "Level";
            else if (inLevel)
                out.push_back(entry.title + (entry.isSelected ? " ✓" : ""));
        }
        return out;
    };
    ASSERT_EQ(x.engine->layerFeedback().value(4), 64);
    EXPECT_EQ(levels(), (V{"Set to current level (50%)"}));
    const auto picker = pickerOf(x, 4);
    for (const auto& entry : picker.entries()) {
        if (entry.title == "Set to current level (50%)") {
            GestureActionPicker::write(*x.engine, 4, GestureField::pressAction,
                                       *picker.choose(entry).write);
        }
    }
    EXPECT_EQ(x.mapping(4).pressAction, GestureAction::setLevel(0.5));
    EXPECT_EQ(levels(), (V{"Set to 50% ✓"}));
    x.f.driver->send(ControllerEvent::Turned{4, 65});
    EXPECT_EQ(levels(), (V{"Set to 50% ✓", "Set to current level (51%)"}));
}

TEST(GestureActionPicker, MissingScenesAndSetupsKeepTheirActions) {
    InspectorFixture x(configWith(5, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.pressAction = GestureAction::recallScene(
            Uuid::fromString("6F1D4E5C-1111-4222-8333-944455556666").value());
        m.longPress = GestureAction::switchSetup(
            Uuid::fromString("6F1D4E5C-1111-4222-8333-944455556667").value());
    }));
    const V press = menu(pickerOf(x, 5));
    EXPECT_EQ(press.back(), "Missing scene ✓");
    const EncoderMapping m = x.mapping(5);
    const GestureActionPicker longPress(*x.engine, "Long press", m.longPress, m, nullptr, "Nothing",
                                        false);
    EXPECT_EQ(menu(longPress).back(), "Missing setup ✓");
    EXPECT_EQ(*longPress.selectedTitle(), "Missing setup");
    // Choosing it again writes the same action.
    EXPECT_EQ(*longPress.choose(longPress.entries().back()).write, m.longPress);
}

TEST(GestureActionPicker, ReChoosingAPayloadCaseKeepsThePayloadAndNamesTheKeyField) {
    InspectorFixture x(configWith(17, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.pressAction = GestureAction::openApp("org.gnome.Terminal.desktop");
    }));
    auto entry = [](const GestureActionPicker& p, const std::string& title) {
        for (const auto& e : p.entries()) {
            if (e.title == title || e.title == title + " ✓") return e;
        }
        return GestureActionPicker::Entry{};
    };
    const auto picker = pickerOf(x, 17);
    EXPECT_EQ(*picker.selectedTitle(), "Open App");
    EXPECT_EQ(picker.payloadLabel(), "App");
    const auto again = picker.choose(entry(picker, "Open App"));
    EXPECT_FALSE(again.write);
    EXPECT_FALSE(again.opensAppPanel);

    const auto keys = picker.choose(entry(picker, "Press Keys"));
    EXPECT_EQ(*keys.write, GestureAction::pressKeys(std::nullopt));
    GestureActionPicker::write(*x.engine, 17, GestureField::pressAction, *keys.write);
    EXPECT_EQ(pickerOf(x, 17).payload(), GestureActionPicker::Payload::keys);
    EXPECT_EQ(pickerOf(x, 17).keyFieldID(), "17.Pressing");

    const auto app = pickerOf(x, 17).choose(entry(pickerOf(x, 17), "Open App"));
    EXPECT_EQ(*app.write, GestureAction::openApp(""));
    EXPECT_TRUE(app.opensAppPanel);

    const auto shift = pickerOf(x, 17).choose(entry(pickerOf(x, 17), "Toggle Shift"));
    GestureActionPicker::write(*x.engine, 17, GestureField::pressAction, *shift.write);
    EXPECT_EQ(pickerOf(x, 17).payload(), GestureActionPicker::Payload::none);
    GestureActionPicker::writeChosenApp(*x.engine, 17, GestureField::doublePress, "app.desktop");
    EXPECT_EQ(x.mapping(17).doublePress, GestureAction::openApp("app.desktop"));
    EXPECT_EQ(x.mapping(17).pressAction, GestureAction::toggleShift());
}

}  // namespace
}  // namespace veldrin::test::gesture_action_picker_tests
