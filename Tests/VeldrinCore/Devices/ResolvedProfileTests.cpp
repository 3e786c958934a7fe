#include <gtest/gtest.h>

#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"

namespace veldrin::test::resolved_profile_tests {
namespace {

using Profile = DeviceProfile;
using Message = ResolvedProfile::Message;
using Kind = Message::Kind;

ResolvedProfile resolved(std::string_view json, bool paired = false) {
    return ResolvedProfile(deviceprofile::decode(json), paired);
}

// The problem text resolving `json` fails with, or "resolved".
std::string problemOf(std::string_view json) {
    try {
        resolved(json);
        return "resolved";
    } catch (const ResolvedProfile::Problem& problem) {
        return problem.what();
    }
}

Message cc(int channel, int number) {
    return {Kind::cc, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number), {}};
}
Message note(int channel, int number) {
    return {Kind::note, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number), {}};
}
Message program(int channel, int number) {
    return {
        Kind::program, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number), {}};
}

std::vector<std::string> labelsOf(const std::vector<ResolvedProfile::Control>& controls) {
    std::vector<std::string> labels;
    for (const auto& control : controls) labels.push_back(control.label);
    return labels;
}

TEST(ResolvedProfile, EveryProblemHasItsText) {
    struct Case {
        const char* name;
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {"only name and match", R"({"name": "X", "match": ["X"]})", "has no controls"},
        {"empty bank list",
         R"({"name": "X", "match": ["X"], "banks": [], "controls": [{"type": "knob"}]})",
         "has no controls"},
        {"five bank buttons",
         R"({"name": "X", "match": ["X"], "bankButtons": ["a", "b", "c", "d", "e"], "controls": [{"type": "pad"}]})",
         "has too many bank buttons (4 at most)"},
        {"five banks",
         R"({"name": "X", "match": ["X"], "banks": [{}, {}, {}, {}, {}], "controls": [{"type": "pad"}]})",
         "has too many banks (4 at most)"},
        {"65 controls",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "count": 65}]})",
         "has too many controls (64 a bank at most)"},
        {"banks differ",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}], "banks": [{}, {"name": "Two", "controls": [{"type": "knob"}]}]})",
         "bank “Two” has different controls from the first"},
        {"a bank with an empty control list",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}], "banks": [{}, {}, {"controls": []}]})",
         "has no controls"},
        {"channel 0",
         R"({"name": "X", "match": ["X"], "channel": 0, "controls": [{"type": "pad"}]})",
         "channel 0 isn't 1…16"},
        {"push channel 17",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "knob", "push": {"channel": 17}}]})",
         "channel 17 isn't 1…16"},
        {"light channel -1",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "light": {"channel": -1}}]})",
         "channel -1 isn't 1…16"},
        {"cc runs past 127",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "knob", "count": 10, "cc": 120}]})",
         "cc 128 isn't 0…127"},
        {"negative note",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "note": [-2]}]})",
         "note -2 isn't 0…127"},
        {"shift program 200",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "shift": {"program": 200}}]})",
         "program 200 isn't 0…127"},
        {"huge first number",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "knob", "count": 2, "cc": 9223372036854775807}]})",
         "cc 9223372036854775807 isn't 0…127"},
        {"sysex light without index",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "light": {"sysex": "F0 01 F7"}}]})",
         "light index isn't 0…127"},
        {"sysex light index past its list",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "count": 2, "light": {"sysex": "F0 01 F7", "index": [3]}}]})",
         "light index isn't 0…127"},
        {"sysex piece no byte",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "light": {"sysex": "F0 zz F7", "index": 0}}]})",
         "sysex zz isn't 0…127"},
        {"bank select past its list",
         R"({"name": "X", "match": ["X"], "banks": [{}, {}], "controls": [{"type": "pad"}], "bankSelect": {"cc": [1]}})",
         "bankSelect for bank 2 isn't 0…127"},
        {"bank select without numbers",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}], "bankSelect": {}})",
         "bankSelect for bank 1 isn't 0…127"},
        {"bank select channel",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}], "bankSelect": {"cc": 1, "channel": 40}})",
         "channel 40 isn't 1…16"},
        {"bank button is a knob without push",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "knob", "cc": 1, "count": 2}], "bankButtons": ["KNOB 2"]})",
         "its layout names bank button “knob 2”, which isn't a button"},
        {"bank button names nothing",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "note": 1}], "bankButtons": ["Shift"]})",
         "its layout names bank button “shift”, which isn't a button"},
        {"layout names no control",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}], "layout": [["Pad 1", " Pad 9 "]]})",
         "its layout names “ Pad 9 ”, which isn't a control"},
        {"layout names twice",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}], "layout": [["Pad 1"], ["pad 1"]]})",
         "its layout has “pad 1” twice"},
        {"layout leaves out",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "count": 2}], "layout": [["Pad 2"]]})",
         "its layout leaves out “Pad 1”"},
    };
    for (const auto& c : cases) EXPECT_EQ(problemOf(c.json), c.text) << c.name;
}

// Faults mended: rules that would take every port, names of built-in controllers, status
// bytes inside SysEx templates and counts too big to expand.
TEST(ResolvedProfile, RefusesWhatWouldTakeOverOtherDevicesOrExhaustMemory) {
    struct Case {
        const char* name;
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {"empty match", R"({"name": "X", "match": ["X", ""], "controls": [{"type": "pad"}]})",
         "has an empty “match” text, which would match every port"},
        {"blank match", R"({"name": "X", "match": ["  "], "controls": [{"type": "pad"}]})",
         "has an empty “match” text, which would match every port"},
        {"Twister short name",
         R"({"name": "Mine", "shortName": "Twister", "match": ["X"], "controls": [{"type": "pad"}]})",
         "short name “Twister” belongs to a built-in controller"},
        {"built-in name without short name",
         R"({"name": "sl mkiii", "match": ["X"], "controls": [{"type": "pad"}]})",
         "short name “sl mkiii” belongs to a built-in controller"},
        {"huge count",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "count": 9000000000000000000}]})",
         "has too many controls (64 a bank at most)"},
        {"huge counts summed",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "count": 200}, {"type": "pad", "count": 9223372036854775807}]})",
         "has too many controls (64 a bank at most)"},
        {"status byte in a light",
         R"({"name": "X", "match": ["X"], "controls": [{"type": "pad", "light": {"sysex": "F0 01 90 F7", "index": 0}}]})",
         "sysex 90 isn't 0…127"},
    };
    for (const auto& c : cases) EXPECT_EQ(problemOf(c.json), c.text) << c.name;
}

TEST(ResolvedProfile, SysExTemplatesHoldTheBodyWithPlaceholderCodes) {
    EXPECT_EQ(ResolvedProfile::sysexTemplate("f0 7f {index} {VALUE} f7"),
              (std::vector<int>{0x7F, -1, -2}));
    EXPECT_EQ(ResolvedProfile::sysexTemplate(" F0\t00 {r} {g} {B}\nF7 "),
              (std::vector<int>{0, -3, -4, -5}));
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case failures[] = {
        {"F0 F7", "sysex (it starts with F0 and ends with F7) isn't 0…127"},
        {"00 01 F7", "sysex (it starts with F0 and ends with F7) isn't 0…127"},
        {"F0 01 02", "sysex (it starts with F0 and ends with F7) isn't 0…127"},
        {"F0 100 F7", "sysex 100 isn't 0…127"},
        {"F0 0x10 F7", "sysex 0x10 isn't 0…127"},
        {"F0 {x} F7", "sysex {x} isn't 0…127"},
        {"F0 80 F7", "sysex 80 isn't 0…127"},
        {"F0 F7 F7", "sysex F7 isn't 0…127"},
        {"", "sysex (it starts with F0 and ends with F7) isn't 0…127"},
    };
    for (const auto& c : failures) {
        try {
            ResolvedProfile::sysexTemplate(c.text);
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const ResolvedProfile::Problem& problem) {
            EXPECT_STREQ(problem.what(), c.problem) << c.text;
            EXPECT_EQ(problem.kind(), ResolvedProfile::Problem::Kind::badNumber) << c.text;
        }
    }
}

TEST(ResolvedProfile, DefaultsComeFromTheBankAndTheDescription) {
    const auto profile = resolved(R"({
        "name": "Desk", "match": ["Desk"], "channel": 3,
        "controls": [
            {"type": "encoder", "cc": 10},
            {"type": "knob", "cc": 11, "encoding": "circular"},
            {"type": "encoder", "cc": 12, "encoding": "relative-signed", "channel": 16}
        ]
    })");
    ASSERT_EQ(profile.banks.size(), 1u);
    const auto& controls = profile.banks[0];
    EXPECT_EQ(profile.bankNames, std::vector<std::string>{"Bank 1"});
    EXPECT_EQ(controls[0].turn, cc(2, 10));
    EXPECT_EQ(controls[0].encoding, Profile::Encoding::relativeTwos);
    EXPECT_EQ(controls[1].encoding, std::nullopt);
    EXPECT_EQ(controls[2].turn, cc(15, 12));
    EXPECT_EQ(controls[2].encoding, Profile::Encoding::relativeSigned);
    EXPECT_EQ(profile.layout.configKey, "VeldrinCore.config.device.Desk.v1");
    EXPECT_EQ(profile.layout.shortName, "Desk");
    EXPECT_FALSE(profile.file);
    EXPECT_FALSE(profile.replacesBuiltIn);
}

TEST(ResolvedProfile, GroupsExpandIntoMessagesByType) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [
            {"type": "knob", "count": 4, "cc": 20, "push": {"note": [60, 61], "cc": 100, "channel": 2},
             "shift": {"program": 0, "cc": 30, "note": 90}},
            {"type": "pad", "count": 2, "note": 36, "cc": [50], "push": {"cc": 1}},
            {"type": "knob", "note": 5},
            {"type": "fader", "count": 0, "cc": [7]}
        ]
    })");
    const auto& c = profile.banks[0];
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].turn, cc(0, 20));
    EXPECT_EQ(c[3].turn, cc(0, 23));
    EXPECT_EQ(c[0].presses, (std::vector<Message>{cc(1, 100), note(1, 60)}));
    EXPECT_EQ(c[3].presses, (std::vector<Message>{cc(1, 103)}));
    EXPECT_EQ(c[1].shiftPresses, (std::vector<Message>{cc(0, 31), note(0, 91), program(0, 1)}));
    // Pads press with the note first, then the CC; their push is not used and they don't turn.
    EXPECT_EQ(c[4].turn, std::nullopt);
    EXPECT_EQ(c[4].presses, (std::vector<Message>{note(0, 36), cc(0, 50)}));
    EXPECT_EQ(c[5].presses, (std::vector<Message>{note(0, 37)}));
    // A knob with only a note neither turns nor presses.
    EXPECT_EQ(c[6].turn, std::nullopt);
    EXPECT_TRUE(c[6].presses.empty());
    EXPECT_EQ(c[7].label, "Fader 1");
}

TEST(ResolvedProfile, LabelsCountPerStemAcrossGroupsAndStartAgainInEachBank) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [{"type": "knob", "count": 4}, {"type": "pad", "count": 2},
                     {"type": "knobWithRing", "count": 2}, {"type": "button", "label": "Pad"}],
        "banks": [{}, {"name": "B"}]
    })");
    const std::vector<std::string> expected{"Knob 1", "Knob 2", "Knob 3", "Knob 4", "Pad 1",
                                            "Pad 2",  "Knob 5", "Knob 6", "Pad 3"};
    EXPECT_EQ(labelsOf(profile.banks[0]), expected);
    EXPECT_EQ(labelsOf(profile.banks[1]), expected);
    EXPECT_EQ(profile.bankNames, (std::vector<std::string>{"Bank 1", "B"}));
    EXPECT_EQ(profile.layout.bankNames, profile.bankNames);
}

TEST(ResolvedProfile, LightsGiveFeedbackAndPalettes) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [
            {"type": "pad", "note": 1, "light": {"note": 10, "red": [20], "channel": 4}},
            {"type": "knob", "cc": 2, "light": {"cc": 30}},
            {"type": "pad", "count": 2, "light": {"sysex": "F0 00 {index} {value} F7", "index": [5, 6], "note": 1, "colors": "rgb"}},
            {"type": "knob", "feedback": "led"},
            {"type": "pad"}
        ]
    })");
    const auto& c = profile.banks[0];
    EXPECT_EQ(c[0].lights, (std::vector<Message>{note(3, 10), note(3, 20)}));
    EXPECT_EQ(c[0].feedback, Profile::Feedback::led);
    EXPECT_EQ(c[1].valueLight, cc(0, 30));
    EXPECT_EQ(c[1].feedback, Profile::Feedback::ring);
    const Message sysex{Kind::sysex, 0, 6, std::vector<int>{0, -1, -2}};
    EXPECT_EQ(c[3].lights, std::vector<Message>{sysex});
    EXPECT_EQ(c[3].lightColors, Profile::LightColors::rgb);
    EXPECT_EQ(c[4].feedback, Profile::Feedback::led);
    EXPECT_EQ(c[5].feedback, std::nullopt);
    EXPECT_EQ(c[5].lightColors, std::nullopt);
    EXPECT_EQ(profile.layout.lightable, (std::vector<bool>{true, false, true, true, true, false}));
}

TEST(ResolvedProfile, BankButtonsMakeBanksAndLeaveThem) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [{"type": "knob", "count": 2, "cc": 1}, {"type": "button", "count": 2, "note": 40, "cc": 90}],
        "bankButtons": ["Button 2", "button 1"]
    })");
    ASSERT_EQ(profile.banks.size(), 2u);
    EXPECT_EQ(labelsOf(profile.banks[0]), (std::vector<std::string>{"Knob 1", "Knob 2"}));
    EXPECT_EQ(labelsOf(profile.banks[1]), (std::vector<std::string>{"Knob 1", "Knob 2"}));
    EXPECT_EQ(profile.bankNames, (std::vector<std::string>{"Bank 1", "Bank 2"}));
    EXPECT_EQ(profile.bankButtons, (std::vector<Message>{note(0, 41), note(0, 40)}));
    EXPECT_FALSE(profile.layout.bankNames) << "made-up banks have no names of their own";
}

TEST(ResolvedProfile, BankSelectPrefersNotesThenCCsThenPrograms) {
    const auto programs =
        resolved(R"({"name": "X", "match": ["X"], "channel": 5, "controls": [{"type": "pad"}],
        "banks": [{}, {}, {}], "bankSelect": {"program": 0}})");
    EXPECT_EQ(programs.bankSelects,
              (std::vector<Message>{program(4, 0), program(4, 1), program(4, 2)}));
    const auto notes = resolved(R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}],
        "banks": [{}, {}], "bankSelect": {"cc": 1, "note": [9, 3], "channel": 2}})");
    EXPECT_EQ(notes.bankSelects, (std::vector<Message>{note(1, 9), note(1, 3)}));
    EXPECT_TRUE(resolved(R"({"name": "X", "match": ["X"], "controls": [{"type": "pad"}]})")
                    .bankSelects.empty());
}

TEST(ResolvedProfile, LookupsListEveryControlAMessageReachesInOrder) {
    const auto profile = resolved(R"({
        "name": "X", "match": ["X"],
        "controls": [{"type": "knob", "cc": 1, "push": {"note": 36}, "shift": {"cc": 7}},
                     {"type": "pad", "note": 36}],
        "banks": [{}, {"channel": 2}]
    })");
    using Entry = ResolvedProfile::LookupEntry;
    EXPECT_EQ(profile.lookup.at(note(0, 36)), (std::vector<Entry>{{0, 0, true}, {0, 1, true}}));
    EXPECT_EQ(profile.lookup.at(cc(0, 1)), (std::vector<Entry>{{0, 0, false}}));
    EXPECT_EQ(profile.lookup.at(cc(1, 1)), (std::vector<Entry>{{1, 0, false}}));
    EXPECT_EQ(profile.shiftLookup.at(cc(1, 7)),
              (std::vector<ResolvedProfile::ShiftLookupEntry>{{1, 0}}));
    EXPECT_FALSE(profile.lookup.contains(cc(0, 7)));
}

TEST(ResolvedProfile, LayoutFieldsDescribeTheFirstBank) {
    const auto profile = resolved(R"({
        "name": "Box", "shortName": "box", "match": ["Box"], "columns": 40,
        "controls": [{"type": "encoder"}, {"type": "litFader"}, {"type": "button", "note": 1, "shape": "round",
                      "light": {"note": 1, "colors": "midifighter"}}],
        "banks": [{"name": "One"}, {}]
    })");
    const auto& layout = profile.layout;
    EXPECT_EQ(layout.deviceName, "Box");
    EXPECT_EQ(layout.shortName, "box");
    EXPECT_EQ(layout.bankCount, 2);
    EXPECT_EQ(layout.controlsPerBank, 3);
    EXPECT_EQ(layout.columns, 16);
    EXPECT_EQ(layout.controlKinds,
              (std::vector<ControlKind>{ControlKind::endlessKnob, ControlKind::litFader,
                                        ControlKind::pad}));
    EXPECT_EQ(layout.instance, 1);
    EXPECT_EQ(layout.presses, PressProfile::buttons());
    EXPECT_EQ(layout.pressable, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(layout.shapes,
              (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, "round"}));
    EXPECT_EQ(layout.rims, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(layout.bankNames, (std::vector<std::string>{"One", "Bank 2"}));
    EXPECT_FALSE(layout.positions);

    const auto plain = resolved(
        R"({"name": "P", "match": ["P"], "columns": 0, "controls": [{"type": "knob", "count": 3}]})");
    EXPECT_EQ(plain.layout.columns, 1);
    EXPECT_EQ(plain.layout.presses, PressProfile::none());
    EXPECT_FALSE(plain.layout.rims);
    EXPECT_EQ(
        resolved(R"({"name": "P", "match": ["P"], "controls": [{"type": "knob", "count": 20}]})")
            .layout.columns,
        16);
}

}  // namespace
}  // namespace veldrin::test::resolved_profile_tests
