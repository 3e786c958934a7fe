#include "Veldrin/UI/Models/Inspector/TwisterSection.h"

#include <gtest/gtest.h>

#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/NumberField.h"

namespace veldrin::test::twister_section_tests {
namespace {

using test::configWith;
using test::InspectorFixture;
using Line = TwisterSection::FooterLine;

TEST(TwisterSection, TheRowsAreEnteredByHandUntilTheTwisterIsRead) {
    InspectorFixture x(configWith(5, [](EncoderMapping& m) { m.pushMode = PushMode::noteHold; }));
    const KnobInspector knob = x.at(5);
    const TwisterSection section(knob);
    EXPECT_FALSE(section.readRows());
    const auto rows = section.manualRows();
    ASSERT_TRUE(rows);
    const std::vector<TwisterSection::RingEntry> ring{{RingStyle::dot, "Dot", false},
                                                      {RingStyle::bar, "Bar", false},
                                                      {RingStyle::blendedBar, "Blended Bar", true},
                                                      {RingStyle::spread, "Spread", false}};
    EXPECT_EQ(rows->ring, ring);
    EXPECT_EQ(rows->encoderCC, 5);
    EXPECT_EQ(rows->pushCC, 5);
    EXPECT_EQ(rows->pushLabel, "Push note");
    EXPECT_EQ(rows->useForAll, "Use for All");
    EXPECT_TRUE(section.footer().empty());

    x.readTwisterKnob(5, 12, 13, std::nullopt);
    EXPECT_FALSE(section.manualRows());
    const auto read = section.readRows();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ring, "—");
    // The engine took the Twister's push mode (a CC) with its numbers.
    EXPECT_EQ(read->midi, "Encoder CC 12 · Push CC 13");
    EXPECT_EQ(section.footer(),
              (std::vector<Line>{
                  {"From the Twister. Change these in the Midi Fighter Utility.", false}}));
}

TEST(TwisterSection, ThePushIsNamedByWhatItSends) {
    InspectorFixture x;
    x.readTwisterKnob(0, 5, 5, RingStyle::spread);
    for (const PushMode mode : allCases<PushMode>()) {
        x.engine->modifyConfig([mode](AppConfig& c) {
            EncoderMapping m = c.mapping(0);
            m.pushMode = mode;
            c.setMapping(m);
        });
        const KnobInspector knob = x.at(0);
        const auto read = TwisterSection(knob).readRows();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ring, "Spread");
        EXPECT_EQ(read->midi,
                  usesNotes(mode) ? "Encoder CC 5 · Push note 5" : "Encoder CC 5 · Push CC 5")
            << label(mode);
    }
}

TEST(TwisterSection, NumbersAreKeptWithinMIDIsRange) {
    InspectorFixture x;
    const struct {
        const char* typed;
        std::optional<std::int64_t> stored;
    } cases[] = {
        {"64", 64}, {"300", 127},       {"-5", 0},           {"99999999999", 127},
        {"007", 7}, {"", std::nullopt}, {"-", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberField::committed(c.typed), c.stored) << c.typed;
    }
    TwisterSection::setEncoderCC(*x.engine, 2, 300);
    TwisterSection::setPushCC(*x.engine, 2, -5);
    EncoderMapping expected = AppConfig().mapping(2);
    expected.encoderCC = 127;
    expected.pushCC = 0;
    EXPECT_EQ(x.mapping(2), expected);
}

TEST(TwisterSection, UseForAllDrawsEveryMainLayerRingTheSameWay) {
    InspectorFixture x(configWith(256 + 9, [](EncoderMapping& m) { m.kind = TargetKind::app; }));
    TwisterSection::setRingStyle(*x.engine, 9, RingStyle::spread);
    EXPECT_EQ(x.mapping(9).ringStyle, RingStyle::spread);
    TwisterSection::useRingStyleForAll(*x.engine, 9);
    for (std::int64_t slot = 0; slot < 256; ++slot) {
        ASSERT_EQ(x.engine->config().mappings[slot].ringStyle, RingStyle::spread) << slot;
        ASSERT_EQ(x.engine->config().shiftMappings[slot].ringStyle, RingStyle::blendedBar) << slot;
    }
    x.engine->undo();  // one change
    EXPECT_EQ(x.mapping(0).ringStyle, RingStyle::blendedBar);
}

TEST(TwisterSection, TheFooterListsThisKnobsProblemsAndNamesThreeClashes) {
    AppConfig config;
    for (const std::int64_t slot : {0, 1, 2, 3, 17, 33}) {
        EncoderMapping m = config.mapping(slot);
        m.encoderCC = 9;
        if (slot == 0) m.kind = TargetKind::systemVolume;
        config.setMapping(m);
    }
    config.bankNames = {"", "Mix", "", ""};
    InspectorFixture x(config);
    x.f.driver->problemsValue = {{0,
                                  "Its push is set to Encoder Fine Adjust, so presses don't "
                                  "reach Veldrin."},
                                 {1, "Sends Note when turned; Veldrin needs CC."},
                                 {std::nullopt,
                                  "Knobs turn on different MIDI channels; Veldrin "
                                  "listens on channel 1 only."}};
    x.readTwisterKnob(0, 9, 0, RingStyle::dot);
    const KnobInspector knob = x.at(0);
    EXPECT_EQ(TwisterSection(knob).footer(),
              (std::vector<Line>{
                  {"Its push is set to Encoder Fine Adjust, so presses don't reach Veldrin.", true},
                  {"Also used by Bank 1 · Knob 2, Bank 1 · Knob 3, Bank 1 · Knob 4", true},
                  {"From the Twister. Change these in the Midi Fighter Utility.", false}}));
    // An unassigned knob sends nothing: its clash goes unmentioned.
    const KnobInspector free = x.at(17);
    EXPECT_TRUE(TwisterSection(free).footer().empty());
}

}  // namespace
}  // namespace veldrin::test::twister_section_tests
