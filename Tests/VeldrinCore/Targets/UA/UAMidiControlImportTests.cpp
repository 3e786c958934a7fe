#include <gtest/gtest.h>

#include "Support/FakeFileSystem.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

namespace veldrin::test::ua_midi_control_import_tests {
namespace {

using Entry = UAMidiControlImport::Entry;
using Split = UAMidiControlImport::Split;

// One preset mapping: the MIDI status byte, the number, the path and the device name.
struct PresetMapping {
    PresetMapping(Json status, Json number, std::optional<Json> controlPath,
                  std::string deviceName = "Midi Fighter Twister", std::string memberName = {})
        : type(std::move(status)),
          nr(std::move(number)),
          path(std::move(controlPath)),
          device(std::move(deviceName)),
          member(std::move(memberName)) {}

    Json type;
    Json nr;
    std::optional<Json> path;
    std::string device;
    std::string member;  // the member's name; a generated one when empty
};

std::string preset(const std::vector<PresetMapping>& mappings) {
    Json members = Json::object();
    int index = 0;
    for (const auto& m : mappings) {
        Json mapping = {
            {"midiMessage",
             {{"type", m.type}, {"nr", m.nr}, {"midiDeviceInfo", {{"name", m.device}}}}}};
        if (m.path) mapping["path"] = *m.path;
        std::string name = m.member;
        if (name.empty()) name = "mapping" + std::to_string(index++);
        members[name] = mapping;
    }
    return Json{{"mappings", members}}.dump();
}

std::vector<Entry> read(const std::string& text, std::int64_t encoderChannel = 1,
                        std::int64_t pushChannel = 2) {
    auto result = UAMidiControlImport::entries(text, encoderChannel, pushChannel);
    EXPECT_TRUE(std::holds_alternative<std::vector<Entry>>(result));
    if (auto* entries = std::get_if<std::vector<Entry>>(&result)) return *entries;
    return {};
}

TEST(UAMidiControlImport, TurnAndPushOfOneNumberBecomeOneEntry) {
    const auto onSameChannel = read(preset({
        {176, 5, "/devices/0/inputs/3/FaderLevelTapered/value"},
        {177, 5, "/devices/0/inputs/3/Mute/value"},
    }));
    EXPECT_EQ(onSameChannel,
              (std::vector<Entry>{{5, "/devices/0/inputs/3", "FaderLevelTapered", "Mute"}}));

    const auto onOtherChannel = read(preset({
        {176, 5, "/devices/0/inputs/3/FaderLevelTapered/value"},
        {177, 5, "/devices/0/inputs/4/Mute/value"},
    }));
    EXPECT_EQ(onOtherChannel, (std::vector<Entry>{{5, "/devices/0/inputs/3", "FaderLevelTapered",
                                                   "/devices/0/inputs/4/Mute"}}));
}

TEST(UAMidiControlImport, MessageKindsAndChannelsDecideTheSide) {
    const auto entries = read(preset({
        {145, 1, "/devices/0/inputs/1/Mute"},  // note on, push channel: a push
        {144, 2, "/devices/0/inputs/2/Mute"},  // note on, encoder channel: skipped
        {128, 3, "/devices/0/inputs/3/Mute"},  // note off: skipped
        {192, 4, "/devices/0/inputs/4/Mute"},  // program change: skipped
        {179, 6, "/devices/0/inputs/6/Solo"},  // control change on channel 4: skipped
        {176, 7, "/devices/0/outputs/2/CRMonitorLevelTapered"},
    }));
    EXPECT_EQ(entries, (std::vector<Entry>{
                           {1, "/devices/0/inputs/1", "", "Mute"},
                           {7, "/devices/0/outputs/2", "CRMonitorLevelTapered", ""},
                       }));

    // With both on one channel a control change is a turn only and a note on a push.
    const auto shared = read(preset({
                                 {176, 1, "/devices/0/inputs/1/FaderLevelTapered"},
                                 {144, 2, "/devices/0/inputs/2/Mute"},
                             }),
                             1, 1);
    EXPECT_EQ(shared, (std::vector<Entry>{{1, "/devices/0/inputs/1", "FaderLevelTapered", ""},
                                          {2, "/devices/0/inputs/2", "", "Mute"}}));
}

TEST(UAMidiControlImport, OnlyTwisterMappingsCountAndEntriesAscend) {
    EXPECT_TRUE(read(preset({{176, 1, "/devices/0/inputs/1/Pan", "Launch Control"}})).empty());

    const auto entries = read(preset({
        {176, 40, "/devices/0/inputs/1/Pan", "midi fighter twister"},
        {176, 3, "/devices/0/inputs/2/Pan"},
        {176.9, 12.7, "/devices/0/auxs/0/FaderLevelTapered"},  // fractions truncate
    }));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].number, 3);
    EXPECT_EQ(entries[1].number, 12);
    EXPECT_EQ(entries[1].channel, "/devices/0/auxs/0");
    EXPECT_EQ(entries[2].number, 40);
}

TEST(UAMidiControlImport, TheMemberNameStandsInForAMissingOrOddPath) {
    const auto entries = read(preset({
        {176, 1, std::nullopt, "Midi Fighter Twister", "/devices/0/inputs/1/Pan/value"},
        {176, 2, Json(7), "Midi Fighter Twister", "/devices/0/inputs/2/Pan"},
    }));
    EXPECT_EQ(entries, (std::vector<Entry>{{1, "/devices/0/inputs/1", "Pan", ""},
                                           {2, "/devices/0/inputs/2", "Pan", ""}}));
}

TEST(UAMidiControlImport, AnUnsplittableTurnLeavesThePush) {
    const auto entries = read(preset({
        {176, 9, "/devices/0/preamps/0/Gain"},
        {177, 9, "/devices/0/inputs/1/Mute"},
    }));
    EXPECT_EQ(entries, (std::vector<Entry>{{9, "/devices/0/inputs/1", "", "Mute"}}));
}

TEST(UAMidiControlImport, PathsWithControlCharactersAreRefused) {
    // Such a path would end or split the UA Mixer Engine command it later becomes.
    for (const std::string& bad :
         {std::string("/devices/0/inputs/1/Mute\nset /devices/0/Reset"),
          std::string("/devices/0/inputs/1/Mu\rte"), std::string("/devices/0/inputs/1/M\tute"),
          std::string("/devices/0/inputs/1/Mute\0x", 26),
          std::string("/devices/0/inputs/1/M\x7Fute"),
          std::string("/devices/0/inputs/1/M\xC2\x85ute"),
          std::string("/devices/0/inputs/1/M\xE2\x80\xA8ute")}) {
        SCOPED_TRACE(Json(bad).dump());
        EXPECT_EQ(UAMidiControlImport::split(bad), std::nullopt);
        EXPECT_TRUE(read(preset({{176, 1, Json(bad)}})).empty());
    }
    // Other text outside ASCII is fine.
    EXPECT_TRUE(UAMidiControlImport::split("/devices/0/inputs/1/Grüße").has_value());
}

TEST(UAMidiControlImport, NumbersOutOfRangeAreSkippedNotConverted) {
    const auto entries = read(preset({
        {176, 128, "/devices/0/inputs/1/Pan"},  // beyond a controller number
        {176, -1, "/devices/0/inputs/2/Pan"},
        {176, 1e300, "/devices/0/inputs/3/Pan"},  // far beyond any integer
        {Json(18446744073709551615u), 4, "/devices/0/inputs/4/Pan"},
        {176 + 256, 5, "/devices/0/inputs/5/Pan"},  // not a status byte
        {-80, 6, "/devices/0/inputs/6/Pan"},
        {"176", 7, "/devices/0/inputs/7/Pan"},  // not a number
        {176, 127, "/devices/0/inputs/8/Pan"},
    }));
    EXPECT_EQ(entries, (std::vector<Entry>{{127, "/devices/0/inputs/8", "Pan", ""}}));
}

TEST(UAMidiControlImport, UnreadableOrNonJsonPresetsFailOthersGiveNothing) {
    EXPECT_TRUE(std::holds_alternative<UAMidiControlImport::ReadError>(
        UAMidiControlImport::entries("{\"mappings\": ", 1, 2)));
    for (const char* text : {"[]", "{}", R"({"mappings": []})", R"({"mappings": {"a": 3}})"}) {
        EXPECT_TRUE(read(text).empty()) << text;
    }

    FakeFileSystem files;
    const std::string path = "/home/user/Documents/UA Midi Control/default.ua";
    EXPECT_TRUE(std::holds_alternative<UAMidiControlImport::ReadError>(
        UAMidiControlImport::entries(files, path, 1, 2)));
    files.write(path, preset({{176, 5, "/devices/0/inputs/3/Pan"}}));
    const auto result = UAMidiControlImport::entries(files, path, 1, 2);
    ASSERT_TRUE(std::holds_alternative<std::vector<Entry>>(result));
    EXPECT_EQ(std::get<std::vector<Entry>>(result).size(), 1u);
}

TEST(UAMidiControlImport, SplitTakesChannelControlsApart) {
    struct Case {
        std::string path;
        std::optional<Split> split;
    };
    const std::vector<Case> cases = {
        {"devices/0/auxs/1/Mute", Split{"/devices/0/auxs/1", "Mute"}},
        {"//devices//0/outputs/2/CRMonitorLevelTapered",
         Split{"/devices/0/outputs/2", "CRMonitorLevelTapered"}},
        {"/devices/0/inputs/3/preamps/0/GainTapered",
         Split{"/devices/0/inputs/3", "preamps/0/GainTapered"}},
        {"/devices/0/inputs/3", std::nullopt},
        {"/devices/0/preamps/0/Gain", std::nullopt},
        {"/Devices/0/inputs/3/Mute", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(UAMidiControlImport::split(c.path), c.split) << c.path;
}

TEST(UAMidiControlImport, ThePresetIsTheLastOpenedOneElseTheDefault) {
    FakeFileSystem files;
    const std::string folder = "/home/user/Documents/UA Midi Control";
    EXPECT_EQ(UAMidiControlImport::presetPath(files, std::nullopt), std::nullopt);

    files.write(folder + "/default.ua", "{}");
    EXPECT_EQ(UAMidiControlImport::presetPath(files, std::nullopt), folder + "/default.ua");
    // A last-opened preset that was deleted gives none, even with the default present.
    EXPECT_EQ(UAMidiControlImport::presetPath(files, "Live Set.ua"), std::nullopt);
    files.write(folder + "/Live Set.ua", "{}");
    EXPECT_EQ(UAMidiControlImport::presetPath(files, "Live Set.ua"), folder + "/Live Set.ua");
    // A name is one path component; anything leading elsewhere is refused.
    files.write("/home/user/Documents/secret.ua", "{}");
    EXPECT_EQ(UAMidiControlImport::presetPath(files, "../secret.ua"), std::nullopt);
    EXPECT_EQ(UAMidiControlImport::presetPath(files, ".."), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::ua_midi_control_import_tests
