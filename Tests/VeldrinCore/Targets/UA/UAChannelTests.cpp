#include <gtest/gtest.h>

#include "VeldrinCore/Targets/UA/UAChannel.h"
#include "VeldrinCore/Targets/UA/UAControlLabel.h"

namespace veldrin::test::ua_channel_tests {
namespace {

using Strings = std::vector<std::string>;

UAChannel channel(std::string path, UAChannel::Kind kind, Strings sends = {}) {
    UAChannel result;
    result.path = std::move(path);
    result.name = "Channel";
    result.kind = kind;
    result.deviceName = "Apollo";
    result.sends = std::move(sends);
    return result;
}

Strings paths(const std::vector<UAControl>& options) {
    Strings result;
    for (const auto& option : options) result.push_back(option.path);
    return result;
}

TEST(UAChannel, OptionsFollowTheChannelsKind) {
    const UAChannel aux = channel("/devices/0/auxs/0", UAChannel::Kind::aux, {"A", "B"});
    EXPECT_EQ(aux.turnOptions(),
              (std::vector<UAControl>{{"FaderLevelTapered", "Fader", std::nullopt},
                                      {"sends/0/GainTapered", "A Send", "Sends"},
                                      {"sends/1/GainTapered", "B Send", "Sends"},
                                      {"meters", "Meter (display only)", "Display"}}));
    EXPECT_EQ(aux.pushOptions(),
              (std::vector<UAControl>{{"Mute", "Mute", std::nullopt},
                                      {"sends/0/Bypass", "A Send Off", "Sends"},
                                      {"sends/1/Bypass", "B Send Off", "Sends"}}));

    const UAChannel monitor = channel("/devices/1/outputs/4", UAChannel::Kind::monitor);
    EXPECT_EQ(paths(monitor.turnOptions()), (Strings{"CRMonitorLevelTapered", "meters"}));
    EXPECT_EQ(paths(monitor.pushOptions()),
              (Strings{"Mute", "DimOn", "MixToMono", "/devices/1/AltMonSelection"}));
    EXPECT_EQ(monitor.defaultControls(),
              std::make_pair(std::string("CRMonitorLevelTapered"), std::string("Mute")));

    UAChannel input = channel("/devices/0/inputs/3", UAChannel::Kind::input);
    EXPECT_EQ(paths(input.turnOptions()), (Strings{"FaderLevelTapered", "Pan", "meters"}));
    EXPECT_EQ(input.defaultControls(),
              std::make_pair(std::string("FaderLevelTapered"), std::string("Mute")));
    input.preampSwitches = {"LowCut"};
    EXPECT_EQ(paths(input.turnOptions()), (Strings{"FaderLevelTapered", "Pan", "meters"}));
    EXPECT_EQ(input.pushOptions().back(), (UAControl{"preamps/0/LowCut", "Low Cut", "Preamp"}));
    input.hasPreamp = true;
    input.inserts = {{2, "EQ", {{0, "Power"}, {1, "Gain"}}}};
    EXPECT_EQ(paths(input.turnOptions()),
              (Strings{"FaderLevelTapered", "Pan", "preamps/0/GainTapered", "meters",
                       "effects/2/parameters/1/NormalizedValue"}));
    EXPECT_EQ(input.turnOptions().back(),
              (UAControl{"effects/2/parameters/1/NormalizedValue", "EQ Gain", "EQ"}));
    EXPECT_EQ(input.pushOptions().back(), (UAControl{"effects/2/Power", "EQ On", "Plugins"}));
    // Preamp switches belong to inputs only.
    UAChannel auxWithSwitches = aux;
    auxWithSwitches.preampSwitches = {"Pad"};
    EXPECT_EQ(auxWithSwitches.pushOptions(), aux.pushOptions());
}

TEST(UAChannel, DevicePathIsTheFirstTwoPieces) {
    EXPECT_EQ(channel("/devices/0/inputs/3", UAChannel::Kind::input).devicePath(), "/devices/0");
    EXPECT_EQ(channel("devices//0/auxs/1", UAChannel::Kind::aux).devicePath(), "/devices/0");
    EXPECT_EQ(channel("devices", UAChannel::Kind::aux).devicePath(), "/devices");
    EXPECT_EQ(channel("", UAChannel::Kind::aux).devicePath(), "");
}

TEST(UAControlLabel, LabelsWithoutAChannel) {
    struct Case {
        const char* control;
        const char* label;
    };
    const Case cases[] = {
        {"meters", "Meter"},
        {"FaderLevelTapered", "Fader"},
        {"DimOn", "Dim"},
        {"sends/0/GainTapered", "Send 1"},
        {"sends/2/Bypass", "Send 3 Off"},
        {"sends/+2/Bypass", "Send 3 Off"},
        {"sends/x/GainTapered", "GainTapered"},
        {"preamps/0/GainTapered", "Preamp Gain"},
        {"preamps/0/Pad", "Pad"},
        {"preamps/0/HiZ", "Hi-Z"},
        {"effects/0/Power", "Plugin 1 On"},
        {"effects/1/parameters/3/NormalizedValue", "Plugin 2 Parameter 4"},
        {"effects/0/parameters/3", "3"},
        {"/devices/0/AltMonSelection", "Alt Monitor"},
        {"/devices/0/inputs/2/Mute", "Mute"},
        {"Foo", "Foo"},
        {"", ""},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UAControlLabel::label(c.control, nullptr), c.label) << "control " << c.control;
    }
}

TEST(UAControlLabel, TheChannelsOwnOptionsWin) {
    const UAChannel aux = channel("/devices/0/auxs/0", UAChannel::Kind::aux, {"Verb"});
    EXPECT_EQ(UAControlLabel::label("meters", &aux), "Meter (display only)");
    EXPECT_EQ(UAControlLabel::label("sends/0/GainTapered", &aux), "Verb Send");
    EXPECT_EQ(UAControlLabel::label("sends/1/GainTapered", &aux), "Send 2");
}

TEST(UAControlLabel, FullPaths) {
    EXPECT_EQ(UAControlLabel::fullPath("Mute", "/devices/0/inputs/1"), "/devices/0/inputs/1/Mute");
    EXPECT_EQ(UAControlLabel::fullPath("Mute", ""), std::nullopt);
    EXPECT_EQ(UAControlLabel::fullPath("/devices/0/AltMonSelection", ""),
              "/devices/0/AltMonSelection");
    EXPECT_EQ(UAControlLabel::fullPath("", "/devices/0/inputs/1"), std::nullopt);
}

TEST(UAChannel, CacheJsonRoundTripsAndFailsWhole) {
    UAChannel input = channel("/devices/0/inputs/3", UAChannel::Kind::input, {"A"});
    input.inserts = {{2, "EQ", {{1, "Gain"}}}};
    input.preampSwitches = {"Pad"};
    const std::vector<UAChannel> channels = {
        input, channel("/devices/0/outputs/1", UAChannel::Kind::monitor)};
    const Json json = toJson(channels);
    EXPECT_EQ(json[0].size(), 9u);
    EXPECT_EQ(json[0]["kind"], "input");
    EXPECT_EQ(tryFromJson<std::vector<UAChannel>>(json), channels);

    Json badKind = json;
    badKind[1]["kind"] = "bus";
    EXPECT_EQ(tryFromJson<std::vector<UAChannel>>(badKind), std::nullopt);
    Json missing = json;
    missing[0].erase("preampSwitches");
    EXPECT_EQ(tryFromJson<std::vector<UAChannel>>(missing), std::nullopt);

    UAChannel renamedParameter = input;
    renamedParameter.inserts[0].parameters[0].name = "Level";
    EXPECT_NE(renamedParameter, input);
}

}  // namespace
}  // namespace veldrin::test::ua_channel_tests
