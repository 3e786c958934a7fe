#include "Veldrin/UI/Models/Inspector/LiveKnobRows.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/KnobRowsTesting.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"

namespace veldrin::test::live_knob_rows_tests {
namespace {

AbletonLive::Parameter named(const std::string& name) {
    AbletonLive::Parameter parameter;
    parameter.name = name;
    return parameter;
}

// A Live link that never started; the tests set what it reports.
struct Link {
    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    AbletonLive live{{sockets, scheduler, scheduler}};

    void reportsTracks(const Texts& names) {
        std::vector<AbletonLive::Track> tracks;
        for (const auto& name : names) {
            AbletonLive::Track track;
            track.name = name;
            tracks.push_back(track);
        }
        live.tracks = tracks;
    }
    void reportsParameters(int count) {
        std::vector<AbletonLive::Parameter> parameters;
        for (int n = 1; n <= count; ++n) {
            parameters.push_back(named("P" + std::to_string(n)));
        }
        live.parameters = parameters;
    }
};

AppConfig liveAt(std::int64_t id, LiveTurn turn, LivePush push,
                 const std::function<void(EncoderMapping&)>& more = {}) {
    return configWith(id, [&](EncoderMapping& m) {
        m.kind = TargetKind::live;
        m.liveTurn = turn;
        m.livePush = push;
        if (more) more(m);
    });
}

std::vector<KnobRow> rowsOf(InspectorFixture& x, const Link& link, std::int64_t id = 0) {
    return LiveKnobRows(KnobRowsContext::of(*x.engine, x.at(id)), link.live).rows();
}

TEST(LiveKnobRows, RowsFollowTheTurnAndThePress) {
    const ControllerLayout pad = faceBoxLayout({ControlKind::pad}, Face{100, 100, 12, {}});
    struct Case {
        bool knob;
        LiveTurn turn;
        LivePush push;
        Texts keys;
    };
    const std::vector<Case> cases{
        {true, LiveTurn::parameter, LivePush::none, {"turn", "parameter", "press"}},
        {true, LiveTurn::volume, LivePush::play, {"turn", "track", "press"}},
        {true,
         LiveTurn::bankParameter,
         LivePush::toggleParameter,
         {"turn", "pageParameter", "press"}},
        {true, LiveTurn::master, LivePush::mute, {"turn", "track", "press"}},
        {false, LiveTurn::parameter, LivePush::mute, {"track", "press"}},
        {false, LiveTurn::volume, LivePush::toggleParameter, {"parameter", "press"}},
    };
    Link link;
    link.live.isConnected = true;
    for (const Case& c : cases) {
        InspectorFixture x(liveAt(0, c.turn, c.push), c.knob ? ControllerLayout::twister() : pad);
        EXPECT_EQ(keysOf(rowsOf(x, link)), c.keys) << label(c.turn) << " / " << label(c.push);
    }
}

TEST(LiveKnobRows, ANewControlOfflineWarnsAndShowsItsDefaults) {
    InspectorFixture x;
    x.assign(0, TargetKind::live);
    Link link;
    const auto rows = rowsOf(x, link);
    EXPECT_EQ(keysOf(rows), (Texts{"warning", "turn", "parameter", "press"}));
    EXPECT_EQ(rows[0].value, "Ableton Live isn't connected");
    EXPECT_EQ(rows[0].button, "Setup…");
    EXPECT_EQ(rows[0].page, ControlPage::live);
    EXPECT_EQ(rows[1].value, "Selected Device's Parameter");
    EXPECT_EQ(rows[2].value, "Parameter 1");
    EXPECT_EQ(rows[2].entries.size(), 32u);
    EXPECT_EQ(rows[3].value, "Nothing");
    EXPECT_EQ(entriesOf(rows[3]), (Texts{"Nothing ✓",
                                         "Mute",
                                         "Solo",
                                         "Arm",
                                         "Select Track",
                                         "Toggle the Parameter",
                                         "—",
                                         "Play / Stop",
                                         "Stop",
                                         "Record",
                                         "Metronome",
                                         "Previous Track",
                                         "Next Track",
                                         "Previous Device",
                                         "Next Device",
                                         "Previous Parameter Page",
                                         "Next Parameter Page",
                                         "Device On / Off",
                                         "Lock to Device",
                                         "Move Box Left",
                                         "Move Box Right",
                                         "Box: Previous 8 Tracks",
                                         "Box: Next 8 Tracks"}));
}

TEST(LiveKnobRows, ParametersByNumberReachTheStoredOneAndNameTheDevice) {
    Link link;
    link.reportsParameters(10);
    link.live.deviceName = "Operator";
    InspectorFixture x(liveAt(0, LiveTurn::parameter, LivePush::none,
                              [](EncoderMapping& m) { m.liveParameter = 40; }));
    auto parameter = rowOf(rowsOf(x, link), "parameter");
    ASSERT_EQ(parameter.entries.size(), 40u);
    EXPECT_EQ(entriesOf(parameter)[0], "1: P1");
    EXPECT_EQ(entriesOf(parameter)[9], "10: P10");
    EXPECT_EQ(entriesOf(parameter)[10], "Parameter 11");
    EXPECT_EQ(parameter.value, "Parameter 40");
    EXPECT_EQ(parameter.help,
              "The selected device's parameter by number (a rack's Macro 1 is 1): the knob "
              "follows Live's selection; now Operator");
    choose(parameter, "10: P10");
    EXPECT_EQ(x.mapping(0).liveParameter, 10);

    // A number from a file far beyond any device is one entry after the reported range.
    InspectorFixture stray(liveAt(0, LiveTurn::parameter, LivePush::none,
                                  [](EncoderMapping& m) { m.liveParameter = 2000000000; }));
    parameter = rowOf(rowsOf(stray, link), "parameter");
    ASSERT_EQ(parameter.entries.size(), 33u);
    EXPECT_EQ(parameter.value, "Parameter 2000000000");
}

TEST(LiveKnobRows, PagePlacesNameThePageAndItsParameters) {
    Link link;
    link.live.pageNames = Texts{"Osc", "Filter"};
    link.live.page = 1;
    link.live.pageParameters =
        std::vector<std::optional<AbletonLive::Parameter>>{named("Cutoff"), std::nullopt};
    InspectorFixture x(liveAt(0, LiveTurn::bankParameter, LivePush::none));
    const auto place = rowOf(rowsOf(x, link), "pageParameter");
    EXPECT_EQ(entriesOf(place),
              (Texts{"1: Cutoff ✓", "Parameter 2", "Parameter 3", "Parameter 4", "Parameter 5",
                     "Parameter 6", "Parameter 7", "Parameter 8"}));
    EXPECT_EQ(place.help,
              "The parameter's place on the selected device's page; now Filter. Previous / Next "
              "Parameter Page presses turn the page.");
    link.live.page = 5;
    EXPECT_EQ(rowOf(rowsOf(x, link), "pageParameter").help,
              "The parameter's place on the selected device's page. Previous / Next Parameter "
              "Page presses turn the page.");
}

TEST(LiveKnobRows, TracksAreTheSelectedOneTheBoxPlacesAndLivesTracks) {
    Link link;
    link.reportsTracks({"Drums", "Bass", "Keys"});
    link.live.boxTracks = std::vector<std::int64_t>{2, 0};
    InspectorFixture x(
        liveAt(0, LiveTurn::volume, LivePush::none, [](EncoderMapping& m) { m.liveTrack = 5; }));
    auto track = rowOf(rowsOf(x, link), "track");
    EXPECT_EQ(entriesOf(track),
              (Texts{"Selected Track", "—", "Box 1 (now Keys)", "Box 2 (now Drums)", "Box 3",
                     "Box 4", "Box 5", "Box 6", "Box 7", "Box 8", "—", "1: Drums", "2: Bass",
                     "3: Keys", "Track 4", "Track 5 ✓"}));
    choose(track, "Box 2 (now Drums)");
    EXPECT_EQ(x.mapping(0).liveTrack, -2);
    choose(track, "Selected Track");
    EXPECT_EQ(x.mapping(0).liveTrack, 0);

    // A stray number from a file is one entry after the tracks Live reports.
    InspectorFixture stray(liveAt(0, LiveTurn::volume, LivePush::none,
                                  [](EncoderMapping& m) { m.liveTrack = 2000000000; }));
    track = rowOf(rowsOf(stray, link), "track");
    EXPECT_EQ(track.entries.size(), 15u);
    EXPECT_EQ(track.value, "Track 2000000000");

    // With no tracks known: one track number at least.
    Link empty;
    track = rowOf(rowsOf(x, empty), "track");
    EXPECT_EQ(entriesOf(track).back(), "Track 1");
    EXPECT_EQ(track.value, "Selected Track");
}

}  // namespace
}  // namespace veldrin::test::live_knob_rows_tests
