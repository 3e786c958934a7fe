#include <gtest/gtest.h>

#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"

namespace veldrin::test::profile_layout_tests {
namespace {

using Message = ResolvedProfile::Message;

ResolvedProfile resolved(std::string_view json, bool paired = false) {
    return ResolvedProfile(deviceprofile::decode(json), paired);
}

std::string problemOf(std::string_view json, bool paired) {
    try {
        resolved(json, paired);
        return "resolved";
    } catch (const ResolvedProfile::Problem& problem) {
        return problem.what();
    }
}

std::vector<std::string> labelsOf(const ResolvedProfile& profile, int bank = 0) {
    std::vector<std::string> labels;
    for (const auto& control : profile.banks[static_cast<std::size_t>(bank)]) {
        labels.push_back(control.label);
    }
    return labels;
}

Place placeAt(double x, double y, double w, double h, std::string orientation) {
    Place place;
    place.x = x;
    place.y = y;
    place.width = w;
    place.height = h;
    place.orientation = std::move(orientation);
    return place;
}

TEST(ProfileLayout, GridAndPointsPlaceTheControls) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [
            {"type": "pad", "count": 8, "size": [40, 40],
             "grid": {"origin": [10, 10], "columns": 4, "pitch": [50, 60]}},
            {"type": "pad", "count": 8, "size": [40, 40], "at": [1, 2], "shape": "ring", "segments": 3,
             "grid": {"origin": [10, 10], "columns": 4, "pitch": [50, 60]}},
            {"type": "knob", "count": 3, "size": [5, 5], "at": [[0, 0], [7]]}
        ],
        "face": {"width": 300, "height": 200}
    })");
    const auto& c = profile.banks[0];
    EXPECT_EQ(c[4].place, placeAt(10, 70, 40, 40, "vertical")) << "pad 5 opens the second row";
    EXPECT_EQ(c[7].place, placeAt(160, 70, 40, 40, "vertical"));
    auto first = placeAt(1, 2, 40, 40, "vertical");
    first.shape = "ring";
    first.segments = 3;
    EXPECT_EQ(c[8].place, first) << "a single point places only the first control";
    auto second = placeAt(60, 10, 40, 40, "vertical");
    second.shape = "ring";
    second.segments = 3;
    EXPECT_EQ(c[9].place, second) << "the others follow the grid";
    EXPECT_EQ(c[16].place, placeAt(0, 0, 5, 5, "vertical"));
    EXPECT_EQ(c[17].place, std::nullopt) << "a point of one number places nothing";
    EXPECT_EQ(c[18].place, std::nullopt) << "past the points and without a grid";
    EXPECT_FALSE(profile.layout.face) << "one unplaced control keeps the plain grid";
    EXPECT_FALSE(profile.layout.places);
}

TEST(ProfileLayout, OrientationFollowsTheShapeOfFadersOnly) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [
            {"type": "fader", "size": [100, 20], "at": [0, 0]},
            {"type": "litFader", "size": [100, 20], "at": [0, 0]},
            {"type": "fader", "size": [20, 100], "at": [0, 0]},
            {"type": "knob", "size": [20, 100], "at": [0, 0], "orientation": "diagonal"}
        ]
    })");
    const auto& c = profile.banks[0];
    EXPECT_EQ(c[0].place->orientation, "horizontal");
    EXPECT_EQ(c[1].place->orientation, "vertical");
    EXPECT_EQ(c[2].place->orientation, "vertical");
    EXPECT_EQ(c[3].place->orientation, "diagonal");
}

TEST(ProfileLayout, AFaceIsDrawnOnlyWhenEveryControlIsPlacedAndPairingIsOff) {
    const char* placed = R"({
        "name": "X", "match": ["X"], "banks": [{}, {}],
        "controls": [{"type": "pad", "count": 2, "note": 1, "size": [10, 10], "at": [[0, 0], [20, 0]]},
                     {"type": "button", "count": 3, "note": 50, "size": [5, 5], "at": [[0, 40], [10, 40]]}],
        "bankButtons": ["Button 1", "Button 2", "Button 3"],
        "face": {"width": 100, "height": 60}
    })";
    const auto profile = resolved(placed);
    ASSERT_TRUE(profile.layout.face);
    EXPECT_EQ(*profile.layout.face, (Face{100, 60, 12, {}}));
    EXPECT_EQ(profile.layout.places, (std::vector<Place>{placeAt(0, 0, 10, 10, "vertical"),
                                                         placeAt(20, 0, 10, 10, "vertical")}));
    EXPECT_FALSE(profile.layout.bankButtonPlaces) << "Button 3 has no place";

    const auto twoButtons = resolved(R"({
        "name": "X", "match": ["X"], "banks": [{}, {}],
        "controls": [{"type": "pad", "size": [10, 10], "at": [0, 0]},
                     {"type": "button", "count": 3, "note": 50, "size": [5, 5], "at": [[0, 40], [10, 40], [20, 40]]}],
        "bankButtons": ["Button 1", "Button 2", "Button 3"],
        "face": {"width": 100, "height": 60, "corner": 3}
    })");
    EXPECT_EQ(twoButtons.layout.face->corner, 3);
    EXPECT_EQ(
        twoButtons.layout.bankButtonPlaces,
        (std::vector<Place>{placeAt(0, 40, 5, 5, "vertical"), placeAt(10, 40, 5, 5, "vertical")}))
        << "cut to the two banks";

    EXPECT_FALSE(resolved(placed, true).layout.face) << "paired";
    EXPECT_FALSE(resolved(R"({"name": "X", "match": ["X"], "face": {"width": 0, "height": 10},
        "controls": [{"type": "pad", "size": [1, 1], "at": [0, 0]}]})")
                     .layout.face);
}

TEST(ProfileLayout, LayoutRowsGiveGridPositions) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [{"type": "knob", "count": 2}, {"type": "pad", "count": 2}],
        "layout": [["knob 2", "", " Knob 1"], [], ["PAD 1", "Pad 2"]]
    })");
    EXPECT_EQ(profile.layout.positions,
              (std::vector<GridPosition>{{0, 2}, {0, 0}, {2, 0}, {2, 1}}));
}

TEST(ProfileLayout, BankButtonCellsAreEmptiedAndRowsCompacted) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [{"type": "knob", "count": 2}, {"type": "button", "count": 2, "note": 0}],
        "bankButtons": ["Button 1", "Button 2"],
        "layout": [["", "Button 1", "Button 2"], ["Ghost", "Knob 1", "Knob 2"]]
    })");
    EXPECT_EQ(profile.layout.positions, (std::vector<GridPosition>{{0, 0}, {0, 1}}))
        << "the bank-button row goes, an unknown name is emptied and its column dropped";
}

// Pairing by number: each knob takes its button's presses after its own; buttons disappear.
TEST(ProfileLayout, PairingByNumberJoinsButtonsToKnobs) {
    const char* json = R"({
        "name": "X", "match": ["X"],
        "controls": [
            {"type": "knob", "count": 4, "cc": 10, "push": {"cc": 100}},
            {"type": "button", "count": 4, "note": 60, "shift": {"note": 70},
             "light": {"note": 80, "colors": "novation"}, "size": [1, 1], "at": [0, 0]},
            {"type": "knob", "count": 1, "label": "Top Knob"}
        ],
        "pairs": {"turns": "Knob", "presses": "Button"},
        "layout": [["Knob 1", "Knob 2", "Knob 3", "Knob 4", "Top Knob 1"],
                   ["Button 1", "Button 2", "Button 3", "Button 4"]]
    })";
    const auto unpaired = resolved(json);
    EXPECT_EQ(unpaired.banks[0].size(), 9u);
    const auto paired = resolved(json, true);
    EXPECT_EQ(labelsOf(paired),
              (std::vector<std::string>{"Knob 1", "Knob 2", "Knob 3", "Knob 4", "Top Knob 1"}));
    const auto& knob3 = paired.banks[0][2];
    EXPECT_EQ(knob3.turn, (Message{Message::Kind::cc, 0, 12, {}}));
    EXPECT_EQ(knob3.presses, (std::vector<Message>{{Message::Kind::cc, 0, 102, {}},
                                                   {Message::Kind::note, 0, 62, {}}}));
    EXPECT_EQ(knob3.shiftPresses, (std::vector<Message>{{Message::Kind::note, 0, 72, {}}}));
    EXPECT_EQ(knob3.lights, (std::vector<Message>{{Message::Kind::note, 0, 82, {}}}));
    EXPECT_EQ(knob3.lightColors, DeviceProfile::LightColors::novation);
    EXPECT_EQ(knob3.feedback, DeviceProfile::Feedback::led);
    EXPECT_EQ(knob3.place, std::nullopt);
    EXPECT_TRUE(paired.banks[0][4].presses.empty()) << "Top Knob 1 has no number part";
    EXPECT_EQ(paired.layout.positions,
              (std::vector<GridPosition>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}))
        << "the buttons' row is compacted away";
    EXPECT_EQ(paired.lookup.at({Message::Kind::note, 0, 62, {}}),
              (std::vector<ResolvedProfile::LookupEntry>{{0, 2, true}}));
}

TEST(ProfileLayout, PairingByPositionJoinsByOffsetsWithinEachBlock) {
    const char* json = R"({
        "name": "X", "match": ["X"],
        "controls": [{"type": "knob", "count": 3, "cc": 0}, {"type": "pad", "count": 3, "note": 20}],
        "pairs": {"turns": "Knob", "presses": "Pad", "by": "position"},
        "layout": [["", "Knob 1", "Knob 2", "Knob 3"], ["Pad 3", "Pad 1", "Pad 2", ""]]
    })";
    const auto paired = resolved(json, true);
    ASSERT_EQ(labelsOf(paired), (std::vector<std::string>{"Knob 1", "Knob 2", "Knob 3"}));
    // Knobs start in column 1, pads in column 0: Knob 1 (0,1) is offset 0,0 as Pad 3 (1,0).
    EXPECT_EQ(paired.banks[0][0].presses, (std::vector<Message>{{Message::Kind::note, 0, 22, {}}}));
    EXPECT_EQ(paired.banks[0][1].presses, (std::vector<Message>{{Message::Kind::note, 0, 20, {}}}));
    EXPECT_EQ(paired.banks[0][2].presses, (std::vector<Message>{{Message::Kind::note, 0, 21, {}}}));

    const char* withoutLayout = R"({
        "name": "X", "match": ["X"], "controls": [{"type": "knob"}, {"type": "pad"}],
        "pairs": {"turns": "Knob", "presses": "Pad", "by": "position"}
    })";
    EXPECT_EQ(problemOf(withoutLayout, true), "its layout is needed to pair by position");
    EXPECT_EQ(problemOf(withoutLayout, false), "resolved");
    EXPECT_EQ(problemOf(R"({"name": "X", "match": ["X"], "controls": [{"type": "knob"}],
        "pairs": {"turns": "Knob", "presses": "knob", "by": "position"}, "layout": [["Knob 1"]]})",
                        true),
              "has no controls")
        << "the same stem for turns and presses is refused, not a crash";
}

TEST(ProfileLayout, PairingOnWithoutPairsChangesOnlyTheFace) {
    const char* json = R"({
        "name": "X", "match": ["X"], "face": {"width": 10, "height": 10},
        "controls": [{"type": "pad", "note": 3, "size": [1, 1], "at": [0, 0]}]
    })";
    const auto off = resolved(json);
    const auto on = resolved(json, true);
    EXPECT_EQ(on.banks, off.banks);
    EXPECT_EQ(on.lookup, off.lookup);
    EXPECT_TRUE(off.layout.face);
    EXPECT_FALSE(on.layout.face);
    EXPECT_FALSE(on.layout.places);
}

}  // namespace
}  // namespace veldrin::test::profile_layout_tests
