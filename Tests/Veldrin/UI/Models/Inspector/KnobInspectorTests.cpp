#include "Veldrin/UI/Models/Inspector/KnobInspector.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/InspectorPanel.h"

namespace veldrin::test::knob_inspector_tests {
namespace {

using test::configWith;
using test::InspectorFixture;

ControllerLayout layoutOf(int banks, int controlsPerBank) {
    ControllerLayout layout = ControllerLayout::twister();
    layout.bankCount = banks;
    layout.controlsPerBank = controlsPerBank;
    return layout;
}

TEST(InspectorPanel, TheSelectionIsClampedIntoTheLayout) {
    const struct {
        const char* name;
        ControllerLayout layout;
        std::int64_t bank, knob;
        std::optional<std::int64_t> slot;
    } cases[] = {
        {"first knob", layoutOf(4, 16), 0, 0, 0},
        {"bank 7 of 4 shows the last bank", layoutOf(4, 16), 7, 0, 48},
        {"knob -1 shows the first knob", layoutOf(4, 16), 2, -1, 32},
        {"knob 20 of bank 2 on a wide layout", layoutOf(4, 24), 1, 20, 84},
        {"a knob past the bank's last", layoutOf(4, 16), 0, 99, 15},
        {"no banks", layoutOf(0, 16), 0, 0, std::nullopt},
        {"no controls", layoutOf(4, 0), 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InspectorPanel::selectedSlot(c.layout, c.bank, c.knob), c.slot) << c.name;
    }
}

TEST(InspectorPanel, TheShiftLayerIsEditedUnlessTheControlIsLocked) {
    AppConfig config = configWith(5, [](EncoderMapping& m) {
        m.encoderCC = 40;
        m.pushCC = 41;
        m.pushMode = PushMode::noteToggle;
        m.ringStyle = RingStyle::spread;
    });
    InspectorFixture x(config);
    test::InMemoryStore& defaults = x.f.defaults;
    KnobSelection selection(defaults, std::nullopt);
    selection.setKnob(5);

    EXPECT_EQ(InspectorPanel::editedLayerID(*x.engine, selection), 5);
    selection.setEditsShift(true);
    // An empty Shift layer is edited too, with the main layer's hardware identity.
    EXPECT_EQ(InspectorPanel::editedLayerID(*x.engine, selection), 261);
    const EncoderMapping shift = x.at(261).mapping();
    EXPECT_EQ(shift.kind, TargetKind::none);
    EXPECT_EQ(shift.encoderCC, 40);
    EXPECT_EQ(shift.pushCC, 41);
    EXPECT_EQ(shift.pushMode, PushMode::noteToggle);
    EXPECT_EQ(shift.ringStyle, RingStyle::spread);

    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(5);
        m.lock();
        c.setMapping(m);
    });
    EXPECT_EQ(InspectorPanel::editedLayerID(*x.engine, selection), 5);
}

TEST(InspectorPanel, ClosingRemembersTheHiddenInspectorOnce) {
    test::InMemoryStore defaults;
    PanelState panel(defaults, std::nullopt);
    panel.setInspector(true);
    InspectorPanel::close(panel);
    EXPECT_FALSE(*panel.showInspector);
    EXPECT_EQ(defaults.boolValue(panel.inspectorKey()), false);
    const int writes = defaults.writeCount;
    InspectorPanel::close(panel);
    EXPECT_EQ(defaults.writeCount, writes);
}

TEST(KnobInspector, AClashIsWarnedOfOnlyForAControlThatSendsOrReservesItsNumbers) {
    // Knobs 1 and 2 share encoder CC 100; knob 65 (slot 64) shares it too but is past the
    // first 16 controls of a bank, where the Twister has none.
    AppConfig config;
    for (const std::int64_t slot : {0, 1, 64}) {
        EncoderMapping m = config.mapping(slot);
        m.encoderCC = 100;
        config.setMapping(m);
    }
    InspectorFixture x(config);
    auto ids = [](const std::vector<EncoderMapping>& mappings) {
        std::vector<std::int64_t> out;
        for (const auto& m : mappings) out.push_back(m.id);
        return out;
    };
    EXPECT_EQ(ids(x.at(0).conflicts()), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(ids(x.at(1).conflicts()), (std::vector<std::int64_t>{0}));
    EXPECT_FALSE(x.at(0).hasConflict());
    // The Shift layer shows the clash of its main layer.
    EXPECT_EQ(ids(x.at(256).conflicts()), (std::vector<std::int64_t>{1}));

    x.assign(0, TargetKind::systemVolume);
    EXPECT_TRUE(x.at(0).hasConflict());
    EXPECT_FALSE(x.at(1).hasConflict());
    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(1);
        m.lock();
        c.setMapping(m);
    });
    EXPECT_TRUE(x.at(1).hasConflict());
}

TEST(KnobInspector, SectionsFollowTheLockThePressesAndTheLayer) {
    ControllerLayout quiet = ControllerLayout::twister();
    quiet.configKey = "VeldrinCore.config.quiet.v1";
    quiet.presses = PressProfile::none();
    ControllerLayout unpressable = quiet;
    unpressable.presses = PressProfile::buttons();
    unpressable.pressable = std::vector<bool>(16, false);
    ControllerLayout secondTwister = ControllerLayout::twister().numbered(2);

    const AppConfig locked = configWith(3, [](EncoderMapping& m) { m.lock(); });
    const struct {
        const char* name;
        ControllerLayout layout;
        AppConfig config;
        std::int64_t id;
        std::optional<std::string> press;
        bool twister;
    } cases[] = {
        {"a Twister knob", ControllerLayout::twister(), {}, 3, "Press", true},
        {"its Shift layer", ControllerLayout::twister(), {}, 259, "Press", false},
        {"a locked knob", ControllerLayout::twister(), locked, 3, std::nullopt, true},
        {"a second Twister", secondTwister, {}, 3, "Press", true},
        {"presses without a name", quiet, {}, 3, std::nullopt, false},
        {"a control that can't be pressed", unpressable, {}, 3, std::nullopt, false},
    };
    for (const auto& c : cases) {
        InspectorFixture x(c.config, c.layout);
        EXPECT_EQ(x.at(c.id).pressSectionTitle(), c.press) << c.name;
        EXPECT_EQ(x.at(c.id).showsTwisterSection(), c.twister) << c.name;
    }
}

TEST(KnobInspector, AFlagMarksOnlyTheFlaggedLayerIDForThreeSeconds) {
    InspectorFixture x;
    InspectorAttention attention(x.f.scheduler);
    attention.flag(5);
    EXPECT_TRUE(x.at(5, *attention.slot).needsAttention());
    EXPECT_FALSE(x.at(261, *attention.slot).needsAttention());
    EXPECT_FALSE(x.at(6, *attention.slot).needsAttention());
    x.f.scheduler.advance(2.0);
    attention.flag(5);  // a second flag restarts the three seconds
    x.f.scheduler.advance(2.9);
    EXPECT_TRUE(x.at(5, *attention.slot).needsAttention());
    x.f.scheduler.advance(0.2);
    EXPECT_FALSE(x.at(5, *attention.slot).needsAttention());
}

TEST(KnobInspector, TheHardwareRecordIsTheTwistersOwnForBothLayers) {
    InspectorFixture x;
    EXPECT_FALSE(x.at(3).hardware());
    x.readTwisterKnob(3, 30, 31);
    ASSERT_TRUE(x.at(3).hardware());
    EXPECT_EQ(x.at(3).hardware()->encoderNumber, 30);
    EXPECT_EQ(x.at(259).hardware()->switchNumber, 31);
    EXPECT_FALSE(x.at(4).hardware());   // a knob that didn't answer
    EXPECT_FALSE(x.at(64).hardware());  // past the Twister's 64 knobs
}

}  // namespace
}  // namespace veldrin::test::knob_inspector_tests
