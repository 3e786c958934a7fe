#include "Veldrin/UI/Models/Inspector/MIDIKnobRows.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/KnobRowsTesting.h"

namespace veldrin::test::midi_knob_rows_tests {
namespace {

std::vector<KnobRow> rowsOf(InspectorFixture& x, std::int64_t id) {
    return MIDIKnobRows(KnobRowsContext::of(*x.engine, x.at(id))).rows();
}

// The fourth control of the third bank.
constexpr std::int64_t kBank2Knob4 = 2 * 16 + 3;

TEST(MIDIKnobRows, RowsFollowWhatTheControlCanDoAndWhatItSends) {
    InspectorFixture knob;
    knob.assign(0, TargetKind::midi);
    EXPECT_EQ(keysOf(rowsOf(knob, 0)),
              (Texts{"channel", "turn", "turnCC", "press", "pushNumber", "toggles"}));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(knob, 0), "turn")),
              (Texts{"Nothing", "Absolute (0–127) ✓", "Relative (1 / 127)"}));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(knob, 0), "press")), (Texts{"Nothing", "Note ✓", "CC"}));
    EXPECT_EQ(rowOf(rowsOf(knob, 0), "turn").help, MIDIKnobRows::kTurnHelp);
    EXPECT_TRUE(rowOf(rowsOf(knob, 0), "press").help.empty());

    // "Nothing" hides the number rows and keeps what they stored.
    rowOf(rowsOf(knob, 0), "turnCC").step(1);
    choose(rowOf(rowsOf(knob, 0), "turn"), "Nothing");
    choose(rowOf(rowsOf(knob, 0), "press"), "Nothing");
    EXPECT_EQ(keysOf(rowsOf(knob, 0)), (Texts{"channel", "turn", "press"}));
    choose(rowOf(rowsOf(knob, 0), "turn"), "Absolute (0–127)");
    EXPECT_EQ(rowOf(rowsOf(knob, 0), "turnCC").value, "21");

    InspectorFixture pad(configWith(0, [](EncoderMapping& m) { m.kind = TargetKind::midi; }),
                         faceBoxLayout({ControlKind::pad}, Face{100, 100, 12, {}}));
    EXPECT_EQ(keysOf(rowsOf(pad, 0)), (Texts{"channel", "press", "pushNumber", "toggles"}));
}

TEST(MIDIKnobRows, UnsetNumbersShowWhatTheTargetSendsAndShowingWritesNothing) {
    InspectorFixture x;
    x.assign(kBank2Knob4, TargetKind::midi);
    const EncoderMapping before = x.mapping(kBank2Knob4);
    auto rows = rowsOf(x, kBank2Knob4);
    EXPECT_EQ(rowOf(rows, "channel").value, "3");
    EXPECT_EQ(rowOf(rows, "turnCC").value, "23");
    EXPECT_EQ(rowOf(rows, "pushNumber").label, "Note");
    EXPECT_EQ(rowOf(rows, "pushNumber").value, "39");
    EXPECT_FALSE(rowOf(rows, "toggles").isOn);
    EXPECT_EQ(x.mapping(kBank2Knob4), before);

    choose(rowOf(rows, "press"), "CC");
    rows = rowsOf(x, kBank2Knob4);
    EXPECT_EQ(rowOf(rows, "pushNumber").label, "CC");
    EXPECT_EQ(rowOf(rows, "pushNumber").value, "55");
    EXPECT_FALSE(x.mapping(kBank2Knob4).midiPushNumber.has_value());

    // The Shift layer's default channel is four further on.
    x.assign(256 + kBank2Knob4, TargetKind::midi);
    EXPECT_EQ(rowOf(rowsOf(x, 256 + kBank2Knob4), "channel").value, "7");
}

TEST(MIDIKnobRows, AChoiceStoresItsNumberEvenTheDefault) {
    InspectorFixture x;
    x.assign(kBank2Knob4, TargetKind::midi);
    auto rows = rowsOf(x, kBank2Knob4);
    EXPECT_EQ(rowOf(rows, "channel").entries.size(), 16u);
    choose(rowOf(rows, "channel"), "3");
    EXPECT_EQ(x.mapping(kBank2Knob4).midiChannel, 3);
    rowOf(rows, "pushNumber").step(-1);
    EXPECT_EQ(x.mapping(kBank2Knob4).midiPushNumber, 38);
    rowOf(rowsOf(x, kBank2Knob4), "toggles").setOn(true);
    EXPECT_TRUE(x.mapping(kBank2Knob4).midiPushToggles);
}

// Numbers written elsewhere outside 0…127 (or a channel outside 1…16) show as they are and
// are not rewritten by showing them; a step brings them back into range.
TEST(MIDIKnobRows, NumbersOutsideTheRangeShowAsStoredAndStepIntoIt) {
    struct Case {
        std::int64_t stored;
        int step;
        bool canDown;
        bool canUp;
        std::int64_t written;
    };
    for (const Case& c : std::vector<Case>{{0, -1, false, true, 0},
                                           {127, 1, true, false, 127},
                                           {200, -1, true, false, 127},
                                           {-5, 1, false, true, 0},
                                           {64, 1, true, true, 65}}) {
        InspectorFixture x(configWith(0, [&](EncoderMapping& m) {
            m.kind = TargetKind::midi;
            m.midiTurnCC = c.stored;
            m.midiChannel = 20;
        }));
        const auto rows = rowsOf(x, 0);
        const KnobRow& cc = rowOf(rows, "turnCC");
        EXPECT_EQ(cc.value, std::to_string(c.stored));
        EXPECT_EQ(cc.canStepDown, c.canDown) << c.stored;
        EXPECT_EQ(cc.canStepUp, c.canUp) << c.stored;
        EXPECT_EQ(rowOf(rows, "channel").value, "20");
        EXPECT_EQ(x.mapping(0).midiTurnCC, c.stored);
        cc.step(c.step);
        EXPECT_EQ(x.mapping(0).midiTurnCC, c.written) << c.stored;
        EXPECT_EQ(x.mapping(0).midiChannel, 20);
    }
}

}  // namespace
}  // namespace veldrin::test::midi_knob_rows_tests
