#include "Veldrin/UI/Models/Inspector/DAWKnobRows.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/KnobRowsTesting.h"

namespace veldrin::test::daw_knob_rows_tests {
namespace {

DAWKnobRows::Emulation emulation(bool online = true, std::int64_t extenders = 0) {
    return {online, (extenders + 1) * 8, extenders,
            [](std::int64_t track) { return track == 3 ? std::string("Bass") : std::string(); }};
}

std::vector<KnobRow> rowsOf(InspectorFixture& x, std::int64_t id,
                            const DAWKnobRows::Emulation& e = emulation()) {
    return DAWKnobRows(KnobRowsContext::of(*x.engine, x.at(id)), e).rows();
}

AppConfig dawAt(std::int64_t id, DAWTurn turn, DAWPush push, std::int64_t strip = 1) {
    return configWith(id, [&](EncoderMapping& m) {
        m.kind = TargetKind::daw;
        m.dawTurn = turn;
        m.dawPush = push;
        m.dawStrip = strip;
    });
}

TEST(DAWKnobRows, ANewControlOfflineSaysSoAndShowsTrackOneVolumeMute) {
    InspectorFixture x;
    x.assign(0, TargetKind::daw);
    const auto rows = rowsOf(x, 0, emulation(false));
    EXPECT_EQ(keysOf(rows), (Texts{"warning", "track", "turn", "press"}));
    EXPECT_EQ(rows[0].value, "The DAW isn't connected");
    EXPECT_EQ(rows[0].button, "Setup…");
    EXPECT_EQ(rows[0].page, ControlPage::daw);
    EXPECT_EQ(rows[1].value, "Track 1");
    EXPECT_EQ(rows[2].value, "Volume");
    EXPECT_EQ(rows[3].value, "Mute");
    EXPECT_EQ(keysOf(rowsOf(x, 0)), (Texts{"track", "turn", "press"}));
}

TEST(DAWKnobRows, TheTrackMenuNamesTracksAndReachesTheStoredOne) {
    InspectorFixture x(dawAt(0, DAWTurn::volume, DAWPush::mute, 12));
    auto track = rowOf(rowsOf(x, 0), "track");
    Texts expected;
    for (int n = 1; n <= 12; ++n) {
        expected.push_back(n == 3 ? "3: Bass" : "Track " + std::to_string(n));
    }
    expected.back() += " ✓";
    EXPECT_EQ(entriesOf(track), expected);
    EXPECT_EQ(track.help,
              "One of the 8 tracks the DAW shows its Mackie Control; the bank buttons (in "
              "Settings, or a knob's) move them along");

    choose(track, "3: Bass");
    EXPECT_EQ(x.mapping(0).dawStrip, 3);
    track = rowOf(rowsOf(x, 0, emulation(true, 2)), "track");
    EXPECT_EQ(track.entries.size(), 24u);
    EXPECT_EQ(track.value, "3: Bass");
    EXPECT_EQ(track.help,
              "One of the 24 tracks the DAW shows its Mackie Control and extenders; the bank "
              "buttons (in Settings, or a knob's) move them along");
}

// A number from a file far beyond any emulated unit is offered alone after the tracks the
// units show, not as a menu of every number up to it; a track below 1 matches nothing.
TEST(DAWKnobRows, AStrayTrackNumberIsOneEntryNotAHugeMenu) {
    InspectorFixture x(dawAt(0, DAWTurn::volume, DAWPush::mute, 2000000000));
    const auto huge = rowOf(rowsOf(x, 0), "track");
    ASSERT_EQ(huge.entries.size(), 9u);
    EXPECT_EQ(entriesOf(huge).back(), "Track 2000000000 ✓");
    EXPECT_EQ(entriesOf(huge)[7], "Track 8");

    InspectorFixture y(dawAt(0, DAWTurn::volume, DAWPush::mute, 128));
    EXPECT_EQ(rowOf(rowsOf(y, 0), "track").entries.size(), 128u);

    InspectorFixture z(dawAt(0, DAWTurn::volume, DAWPush::mute, 0));
    const auto none = rowOf(rowsOf(z, 0), "track");
    EXPECT_EQ(none.entries.size(), 8u);
    EXPECT_EQ(none.value, "");
}

TEST(DAWKnobRows, TheTrackRowStandsWhileThePressOrTheTurnActsOnTheTrack) {
    const ControllerLayout pad = faceBoxLayout({ControlKind::pad}, Face{100, 100, 12, {}});
    struct Case {
        bool knob;
        DAWTurn turn;
        DAWPush push;
        Texts keys;
    };
    const std::vector<Case> cases{
        {true, DAWTurn::none, DAWPush::eqMode, {"turn", "press"}},
        {true, DAWTurn::volume, DAWPush::eqMode, {"track", "turn", "press"}},
        {true, DAWTurn::none, DAWPush::flip, {"turn", "press"}},
        {true, DAWTurn::none, DAWPush::nameValue, {"turn", "press"}},
        {true, DAWTurn::none, DAWPush::solo, {"track", "turn", "press"}},
        {false, DAWTurn::volume, DAWPush::nextBank, {"press"}},
        {false, DAWTurn::volume, DAWPush::select, {"track", "press"}},
    };
    for (const Case& c : cases) {
        InspectorFixture x(dawAt(0, c.turn, c.push), c.knob ? ControllerLayout::twister() : pad);
        EXPECT_EQ(keysOf(rowsOf(x, 0)), c.keys) << label(c.push);
    }
}

TEST(DAWKnobRows, ThePressMenuHasFourGroups) {
    InspectorFixture x(dawAt(0, DAWTurn::volume, DAWPush::mute));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(x, 0), "press")), (Texts{"Nothing",
                                                              "Mute ✓",
                                                              "Solo",
                                                              "Record Arm",
                                                              "Select",
                                                              "V-Pot Press",
                                                              "—",
                                                              "Previous 8 Tracks",
                                                              "Next 8 Tracks",
                                                              "Previous Track",
                                                              "Next Track",
                                                              "—",
                                                              "V-Pots: Pan",
                                                              "V-Pots: Plug-in",
                                                              "V-Pots: EQ",
                                                              "V-Pots: Sends",
                                                              "V-Pots: Instrument",
                                                              "V-Pots: Track",
                                                              "Flip (V-Pots ↔ Faders)",
                                                              "—",
                                                              "Cursor Up (Insert Slot)",
                                                              "Cursor Down (Insert Slot)",
                                                              "Cursor Left (Parameters)",
                                                              "Cursor Right (Parameters)",
                                                              "Name / Value"}));
    EXPECT_EQ(rowOf(rowsOf(x, 0), "press").help, DAWKnobRows::kPressHelp);
}

TEST(DAWKnobRows, BecomingAVPotKnobPressesTheVPotInsteadOfMuting) {
    InspectorFixture x(dawAt(0, DAWTurn::volume, DAWPush::mute));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(x, 0), "turn")),
              (Texts{"Nothing", "Volume ✓", "V-Pot (Pan, Plug-in…)"}));
    const ConfigWrites writes(*x.engine);
    choose(rowOf(rowsOf(x, 0), "turn"), "V-Pot (Pan, Plug-in…)");
    EXPECT_EQ(x.mapping(0).dawTurn, DAWTurn::pan);
    EXPECT_EQ(x.mapping(0).dawPush, DAWPush::vpotPress);
    EXPECT_EQ(writes.count, 1);

    // Only a mute gives way, and only on becoming a V-Pot knob.
    InspectorFixture solo(dawAt(0, DAWTurn::volume, DAWPush::solo));
    choose(rowOf(rowsOf(solo, 0), "turn"), "V-Pot (Pan, Plug-in…)");
    EXPECT_EQ(solo.mapping(0).dawPush, DAWPush::solo);
    InspectorFixture already(dawAt(0, DAWTurn::pan, DAWPush::mute));
    choose(rowOf(rowsOf(already, 0), "turn"), "V-Pot (Pan, Plug-in…)");
    EXPECT_EQ(already.mapping(0).dawPush, DAWPush::mute);
}

}  // namespace
}  // namespace veldrin::test::daw_knob_rows_tests
