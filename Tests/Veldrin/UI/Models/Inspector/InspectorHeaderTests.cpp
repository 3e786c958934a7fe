#include "Veldrin/UI/Models/Inspector/InspectorHeader.h"

#include <gtest/gtest.h>

#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"

namespace veldrin::test::inspector_header_tests {
namespace {

using test::configWith;
using test::InspectorFixture;

struct Header {
    KnobInspector inspector;
    InspectorHeader header;
    Header(const InspectorFixture& x, std::int64_t id)
        : inspector(x.at(id)), header(inspector, x.labels) {}
    const InspectorHeader* operator->() const { return &header; }
};

TEST(InspectorHeader, TheNamePromptSaysWhatTheControlIs) {
    AppConfig config = configWith(2, [](EncoderMapping& m) { m.lock(); });
    config.setMapping([&] {
        EncoderMapping m = config.mapping(1);
        m.kind = TargetKind::systemVolume;
        return m;
    }());
    InspectorFixture x(config);
    const struct {
        const char* name;
        std::int64_t id;
        const char* prompt;
        bool emphasized;
    } cases[] = {
        {"unassigned", 0, "Unassigned", false},
        {"an empty Shift layer", 256, "No Shift layer", false},
        {"locked", 2, "What uses it?", false},
        {"assigned", 1, "System Volume", true},
    };
    for (const auto& c : cases) {
        const auto field = Header(x, c.id)->nameField();
        EXPECT_EQ(field.prompt, c.prompt) << c.name;
        EXPECT_EQ(field.isEmphasized, c.emphasized) << c.name;
        EXPECT_EQ(field.help,
                  "Click to name this knob (otherwise it's named after what it controls)")
            << c.name;
    }
}

TEST(InspectorHeader, ANameIsWrittenAsTypedAndClearingItBringsTheAutomaticNameBack) {
    InspectorFixture x;
    x.assign(1, TargetKind::systemVolume);
    InspectorHeader::setName(*x.engine, 1, " Desk ");
    EXPECT_EQ(x.mapping(1).name, " Desk ");
    x.f.scheduler.advance(1.5);
    EXPECT_EQ(x.mapping(1).kind, TargetKind::systemVolume);
    EXPECT_EQ(Header(x, 1)->nameField().help,
              "Click to rename this knob; clear the name to go back to the automatic one");
    InspectorHeader::setName(*x.engine, 1, "");
    EXPECT_EQ(Header(x, 1)->nameField().name, "");
    EXPECT_EQ(Header(x, 1)->nameField().prompt, "System Volume");
    // Each write was one change of the configuration (undo joins changes up to a second apart).
    x.engine->undo();
    EXPECT_EQ(x.mapping(1).name, " Desk ");
}

TEST(InspectorHeader, TheSubtitleSaysWhereTheControlIsAndWhatItReads) {
    AppConfig config;
    config.bankNames = {"", "Mix", "", ""};
    InspectorFixture x(config);
    x.assign(0, TargetKind::systemVolume);
    x.assign(17, TargetKind::keyboard);
    EXPECT_EQ(Header(x, 0)->subtitle(), "Bank 1 · Knob 1");
    EXPECT_EQ(Header(x, 17)->subtitle(), "Mix · Knob 2");

    const struct {
        const char* name;
        double level;
        const char* expected;
    } levels[] = {
        {"half", 64 / 127.0, "Bank 1 · Knob 1 · 50%"},
        {"full", 1.0, "Bank 1 · Knob 1 · 100%"},
        {"one step is cut to nothing", 1 / 127.0, "Bank 1 · Knob 1 · 0%"},
        {"100 is cut down, not rounded up", 100 / 127.0, "Bank 1 · Knob 1 · 78%"},
        {"one below full", 126 / 127.0, "Bank 1 · Knob 1 · 99%"},
        {"nothing", 0.0, "Bank 1 · Knob 1 · 0%"},
    };
    for (const auto& c : levels) {
        x.target(0)->fireExternalChange(c.level);
        EXPECT_EQ(Header(x, 0)->subtitle(), c.expected) << c.name;
    }
    // The state as the target reports it, never inverted.
    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(0);
        m.indicator = IndicatorMode::inverted;
        c.setMapping(m);
    });
    x.settle();
    x.target(0)->fireExternalChange(0.5);
    x.target(0)->fireIndicator(true);
    EXPECT_EQ(Header(x, 0)->subtitle(), "Bank 1 · Knob 1 · 50% · on");
    EXPECT_EQ(Header(x, 0)->switchLEDState(), false);
    x.target(0)->fireValueText("-6 dB");
    EXPECT_EQ(Header(x, 0)->subtitle(), "Bank 1 · Knob 1 · -6 dB · on");

    // A keyboard control reads a level only once it has a status command.
    x.target(17)->fireExternalChange(0.5);
    EXPECT_EQ(Header(x, 17)->subtitle(), "Mix · Knob 2");
    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(17);
        m.statusShortcut = "echo 50";
        c.setMapping(m);
    });
    x.settle();
    x.target(17)->fireExternalChange(0.5);
    EXPECT_EQ(Header(x, 17)->subtitle(), "Mix · Knob 2 · 50%");

    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(0);
        m.lock();
        c.setMapping(m);
    });
    EXPECT_EQ(Header(x, 0)->subtitle(), "Bank 1 · Knob 1 · Locked");
}

TEST(InspectorHeader, ThePreviewDrawsTheControlFaintWhileItIsFree) {
    AppConfig config = configWith(2, [](EncoderMapping& m) {
        m.lock();
        m.offColor = 0;
        m.onColor = 127;
    });
    InspectorFixture x(config);
    x.assign(1, TargetKind::systemVolume);
    x.target(1)->fireExternalChange(1.0);
    x.target(1)->fireIndicator(true);
    x.target(1)->fireColor(0.25);

    const auto free = Header(x, 0)->preview();
    EXPECT_TRUE(free.view.isDimmed);
    EXPECT_DOUBLE_EQ(free.opacity, 0.35);
    EXPECT_EQ(free.view.switchLED, std::nullopt);
    EXPECT_EQ(free.view.offColor, std::nullopt);

    const auto assigned = Header(x, 1)->preview();
    EXPECT_DOUBLE_EQ(assigned.opacity, 1);
    EXPECT_EQ(assigned.view.value, 127);
    EXPECT_TRUE(assigned.view.isValueKnown);
    EXPECT_EQ(assigned.view.switchLED, true);
    EXPECT_EQ(assigned.view.switchColor, DrawColor::led(0.25));
    EXPECT_TRUE(assigned.view.showsSwitch);

    const auto locked = Header(x, 2)->preview();
    EXPECT_FALSE(locked.view.isDimmed);
    EXPECT_DOUBLE_EQ(locked.opacity, 1);
    EXPECT_EQ(locked.view.offColor, DrawColor::twister(0));   // off: clear
    EXPECT_EQ(locked.view.onColor, DrawColor::twister(126));  // 127 draws as 126

    // Locking a control that was on: its target is gone, and so is its switch state.
    x.assign(3, TargetKind::systemVolume);
    x.target(3)->fireIndicator(true);
    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(3);
        m.lock();
        c.setMapping(m);
    });
    x.settle();
    EXPECT_EQ(Header(x, 3)->preview().view.switchLED, std::nullopt);
    EXPECT_EQ(Header(x, 3)->subtitle(), "Bank 1 · Knob 4 · Locked");

    // The Twister's own LED mode: the preview shows no switch state; the subtitle still does.
    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(1);
        m.indicator = IndicatorMode::twister;
        c.setMapping(m);
    });
    x.settle();
    x.target(1)->fireIndicator(false);
    EXPECT_EQ(Header(x, 1)->preview().view.switchLED, std::nullopt);
    EXPECT_EQ(Header(x, 1)->subtitle(), "Bank 1 · Knob 2 · 100% · off");
}

TEST(InspectorHeader, TheShiftButtonShowsTheLayerAndWhetherTheKnobHasOne) {
    AppConfig config = configWith(2, [](EncoderMapping& m) { m.lock(); });
    config.setMapping([&] {
        EncoderMapping m = config.mapping(256 + 1);
        m.kind = TargetKind::systemVolume;
        return m;
    }());
    InspectorFixture x(config);
    const struct {
        const char* name;
        std::int64_t id;
        const char* symbol;
        DrawColor color;
        bool dot;
        const char* help;
        const char* accessibility;
    } cases[] = {
        {"no Shift layer", 0, "shift", DrawColor::secondary(), false,
         "Add a Shift layer: a second setup for this knob, used while Shift is on",
         "Show Shift layer"},
        {"a Shift layer", 1, "shift", DrawColor::primary(), true,
         "Edit this knob's Shift layer (a second setup, used while Shift is on)",
         "Show Shift layer"},
        {"editing it", 257, "shift.fill", DrawColor::accent(), false,
         "Editing the Shift layer. Click to go back to the knob's main setup.", "Show main setup"},
        {"editing an empty one", 256, "shift.fill", DrawColor::accent(), false,
         "Editing the Shift layer. Click to go back to the knob's main setup.", "Show main setup"},
    };
    for (const auto& c : cases) {
        const auto button = Header(x, c.id)->shiftButton();
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(button->symbol, c.symbol) << c.name;
        EXPECT_EQ(button->color, c.color) << c.name;
        EXPECT_EQ(button->showsDot, c.dot) << c.name;
        EXPECT_EQ(button->help, c.help) << c.name;
        EXPECT_EQ(button->accessibilityLabel, c.accessibility) << c.name;
        EXPECT_EQ(Header(x, c.id)->showsShiftBadge(), c.id > 255) << c.name;
    }
    EXPECT_FALSE(Header(x, 2)->shiftButton());  // a locked knob has no Shift layer

    KnobSelection selection(x.f.defaults, std::nullopt);
    InspectorHeader::toggleShift(selection);
    EXPECT_TRUE(*selection.editsShift());
    InspectorHeader::toggleShift(selection);
    EXPECT_FALSE(*selection.editsShift());
}

}  // namespace
}  // namespace veldrin::test::inspector_header_tests
