#include "Veldrin/UI/Models/Inspector/InspectorFooter.h"

#include <gtest/gtest.h>

#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"

namespace veldrin::test::inspector_footer_tests {
namespace {

using test::configWith;
using test::InspectorFixture;
using Action = InspectorFooter::Action;

// Knob 1 set up fully: a target with options, push settings, gestures, looks, name and lock
// state of its own and MIDI numbers of its own.
AppConfig setUp() {
    AppConfig config = configWith(0, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.parameter = "say hi";
        m.pushMode = PushMode::ccToggle;
        m.pushTurn = PushTurnAction::fine;
        m.longPress = GestureAction::toggleShift();
        m.ringStyle = RingStyle::dot;
        m.offColor = 20;
        m.onColor = 60;
        m.icon = "star.fill";
        m.name = "Greeter";
        m.encoderCC = 40;
        m.pushCC = 41;
    });
    config.setMapping(configWith(1, [](EncoderMapping& m) { m.name = "Target"; }).mapping(1));
    return config;
}

TEST(InspectorFooter, PastingTakesTheSettingsAndKeepsTheKnobsOwnIdentity) {
    InspectorFixture x(setUp());
    KnobClipboard clipboard;
    InspectorFooter::copy(*x.engine, 0, clipboard);
    InspectorFooter::paste(*x.engine, 1, clipboard);
    const EncoderMapping pasted = x.mapping(1);
    EXPECT_EQ(pasted.kind, TargetKind::command);
    EXPECT_EQ(pasted.parameter, "say hi");
    EXPECT_EQ(pasted.pushMode, PushMode::ccToggle);
    EXPECT_EQ(pasted.pushTurn, PushTurnAction::fine);
    EXPECT_EQ(pasted.longPress, GestureAction::toggleShift());
    EXPECT_EQ(pasted.ringStyle, RingStyle::dot);
    EXPECT_EQ(pasted.offColor, 20);
    EXPECT_EQ(pasted.icon, "star.fill");
    EXPECT_EQ(pasted.name, "Target");
    EXPECT_EQ(pasted.encoderCC, 1);
    EXPECT_EQ(pasted.pushCC, 1);
    EXPECT_FALSE(pasted.isLocked);
    EXPECT_TRUE(clipboard.copied->has_value());  // ready for the next knob

    // Onto a Shift layer the push settings stay that layer's.
    InspectorFooter::paste(*x.engine, 256 + 2, clipboard);
    const EncoderMapping shifted = x.engine->config().shiftMappings[2];
    EXPECT_EQ(shifted.kind, TargetKind::command);
    EXPECT_EQ(shifted.pushTurn, PushTurnAction::none);
    EXPECT_EQ(shifted.longPress, GestureAction::none());
}

TEST(InspectorFooter, PasteIsOfferedWhereItWouldChangeSomething) {
    InspectorFixture x(setUp());
    InspectorFixture other(setUp(), ControllerLayout::twister().numbered(2));
    KnobClipboard clipboard;
    auto paste = [&](const InspectorFixture& fixture, std::int64_t id) {
        const KnobInspector inspector = fixture.at(id);
        return InspectorFooter(inspector, clipboard).pasteButton();
    };
    EXPECT_FALSE(paste(x, 1).isEnabled);
    EXPECT_EQ(paste(x, 1).tooltip, "Copy a knob's settings first");

    InspectorFooter::copy(*x.engine, 256 + 16, clipboard);
    EXPECT_EQ(paste(x, 1).tooltip, "Paste the settings copied from Bank 2 · Knob 1 (Shift)");
    const struct {
        const char* name;
        const InspectorFixture& fixture;
        std::int64_t id;
        bool enabled;
    } cases[] = {
        {"the copied mapping itself", x, 256 + 16, false},
        {"its main layer", x, 16, true},
        {"another knob", x, 1, true},
        {"the same knob of another Twister", other, 256 + 16, true},
    };
    for (const auto& c : cases) EXPECT_EQ(paste(c.fixture, c.id).isEnabled, c.enabled) << c.name;

    // Pasting the copy onto itself changes nothing, from a stale button too.
    const int before = x.f.defaults.writeCount;
    InspectorFooter::paste(*x.engine, 256 + 16, clipboard);
    EXPECT_EQ(x.f.defaults.writeCount, before);
}

TEST(InspectorFooter, TheLastButtonFollowsTheLayerAndTheLock) {
    AppConfig config = configWith(2, [](EncoderMapping& m) { m.lock(); });
    config.setMapping(
        configWith(1, [](EncoderMapping& m) { m.kind = TargetKind::obs; }).mapping(1));
    config.setMapping(
        configWith(256 + 1, [](EncoderMapping& m) { m.kind = TargetKind::obs; }).mapping(257));
    InspectorFixture x(config);
    KnobClipboard clipboard;
    const struct {
        const char* name;
        std::int64_t id;
        std::optional<InspectorFooter::Trailing> trailing;
        bool copies;
    } cases[] = {
        {"locked", 2, InspectorFooter::Trailing{Action::unlock, {"Unlock", true, "", false}},
         false},
        {"free", 0,
         InspectorFooter::Trailing{
             Action::lock,
             {"Lock", true, "Reserve this knob for another app so it can't be assigned here",
              false}},
         true},
        {"assigned", 1, InspectorFooter::Trailing{Action::unassign, {"Unassign", true, "", true}},
         true},
        {"a Shift layer", 257,
         InspectorFooter::Trailing{Action::removeShiftLayer,
                                   {"Remove Shift Layer", true, "", true}},
         true},
        {"an empty Shift layer", 256, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const KnobInspector inspector = x.at(c.id);
        const InspectorFooter footer(inspector, clipboard);
        EXPECT_EQ(footer.trailing(), c.trailing) << c.name;
        EXPECT_EQ(footer.copyButton().isEnabled, c.copies) << c.name;
    }
}

TEST(InspectorFooter, EachActionChangesOnlyWhatItNames) {
    AppConfig config = configWith(0, [](EncoderMapping& m) {
        m.kind = TargetKind::systemVolume;
        m.name = "Desk";
        m.offColor = 5;
        m.icon = "star.fill";
    });
    config.setMapping(configWith(256, [](EncoderMapping& m) {
                          m.kind = TargetKind::spotifyVolume;
                      }).mapping(256));
    InspectorFixture x(config);

    InspectorFooter::perform(Action::unassign, *x.engine, 0);
    EXPECT_EQ(x.mapping(0).kind, TargetKind::none);
    EXPECT_EQ(x.mapping(0).name, "Desk");
    EXPECT_EQ(x.mapping(0).offColor, 5);
    EXPECT_EQ(x.mapping(0).icon, "star.fill");

    // Locking keeps the Shift layer stored, unused until the lock is lifted.
    InspectorFooter::perform(Action::lock, *x.engine, 0);
    EXPECT_TRUE(x.mapping(0).isLocked);
    EXPECT_FALSE(x.engine->config().hasShiftLayer(0));
    EXPECT_EQ(x.engine->config().shiftMappings[0].kind, TargetKind::spotifyVolume);
    KnobClipboard clipboard;
    InspectorFooter::copy(*x.engine, 0, clipboard);  // a locked knob is not copied
    EXPECT_FALSE(clipboard.copied->has_value());
    InspectorFooter::perform(Action::unlock, *x.engine, 0);
    EXPECT_FALSE(x.mapping(0).isLocked);
    EXPECT_TRUE(x.engine->config().hasShiftLayer(0));

    InspectorFooter::perform(Action::removeShiftLayer, *x.engine, 256);
    EXPECT_EQ(x.mapping(256).kind, TargetKind::none);
    EXPECT_FALSE(x.engine->config().hasShiftLayer(0));
    // An action that no longer fits (a stale button) changes nothing.
    InspectorFooter::perform(Action::lock, *x.engine, 256);
    EXPECT_FALSE(x.engine->config().shiftMappings[0].isLocked);
}

}  // namespace
}  // namespace veldrin::test::inspector_footer_tests
