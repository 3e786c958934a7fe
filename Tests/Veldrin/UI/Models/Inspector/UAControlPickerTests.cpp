#include "Veldrin/UI/Models/Inspector/UAControlPicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/UAConsoleFixture.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"

namespace veldrin::test::u_a_control_picker_tests {
namespace {

using test::menuText;
using test::uaChannel;
using Kind = UAChannel::Kind;
using Lines = std::vector<std::string>;

const std::string kMic = "/devices/0/inputs/0";
const std::string kBass = "/devices/0/inputs/5";

UAChannel mic() {
    UAChannel channel = uaChannel(kMic, "Mic 1", Kind::input);
    channel.sends = {"AUX 1"};
    channel.hasPreamp = true;
    channel.preampSwitches = {"LowCut"};
    channel.inserts = {UAInsert{0, "LA-2A", {{0, "Power"}, {1, "Peak Reduction"}, {2, "Gain"}}}};
    return channel;
}

class UAControlPickerTest : public ::testing::Test {
  protected:
    UAControlPickerTest()
        : console(fixture.scheduler, fixture.defaults,
                  {mic(), uaChannel(kBass, "Bass", Kind::input)}) {
        engine = &fixture.make();
    }

    void setField(const std::string& value) {
        CapturedMapping(*engine, 5).modify([&](EncoderMapping& m) { m.uaPush = value; });
    }
    // The press picker of a mapping on the microphone's channel.
    UAControlPicker pushPicker(std::optional<std::vector<UAControl>> options = mic().pushOptions(),
                               std::optional<UAChannel> channel = mic()) {
        return UAControlPicker("Push",
                               CapturedField<std::string>::member(CapturedMapping(*engine, 5),
                                                                  &EncoderMapping::uaPush),
                               std::move(options), std::move(channel), console.catalog);
    }
    UAControlPicker turnPicker() {
        return UAControlPicker("Turn",
                               CapturedField<std::string>::member(CapturedMapping(*engine, 5),
                                                                  &EncoderMapping::uaTurn),
                               mic().turnOptions(), mic(), console.catalog);
    }

    test::EngineFixture fixture;
    test::UAConsoleFixture console;
    ControlEngine* engine = nullptr;
};

TEST_F(UAControlPickerTest, GroupsFollowTheirFirstOptionAndShowShortLabels) {
    CapturedMapping(*engine, 5).modify([](EncoderMapping& m) {
        m.uaTurn = "preamps/0/GainTapered";
    });
    const UAControlPicker turn = turnPicker();
    EXPECT_EQ(turn.groups(), (Lines{"Sends", "Preamp", "Display", "LA-2A"}));
    EXPECT_EQ(turn.currentLabel(), "Preamp Gain");
    EXPECT_EQ(menuText(turn.entries()),
              (Lines{"[ ] Nothing", "[ ] Fader", "[ ] Pan", "> Sends", "  [ ] AUX 1 Send",
                     "> Preamp", "  [x] Gain", "> Display", "  [ ] Meter (display only)", "> LA-2A",
                     "  [ ] Peak Reduction", "  [ ] Gain"}));
}

TEST_F(UAControlPickerTest, NothingIsChosenAndMarkedForAnEmptyField) {
    const UAControlPicker push = pushPicker();
    EXPECT_EQ(push.currentLabel(), "Nothing");
    EXPECT_EQ(menuText(push.entries()).front(), "[x] Nothing");
    EXPECT_EQ(push.title(), "Push");
}

TEST_F(UAControlPickerTest, AnotherChannelsSwitchStaysListedUntilAnotherIsChosen) {
    setField(kBass + "/Solo");
    const UAControlPicker push = pushPicker();
    EXPECT_EQ(push.currentLabel(), "Bass · Solo");
    const auto entries = push.entries();
    EXPECT_EQ(menuText(entries), (Lines{"[ ] Nothing", "[ ] Mute", "[ ] Solo", "[x] Bass · Solo",
                                        "> Sends", "  [ ] AUX 1 Send Off", "> Preamp",
                                        "  [ ] Low Cut", "> Plugins", "  [ ] LA-2A On"}));
    test::choose(entries, "Mute");
    EXPECT_EQ(engine->config().mapping(5).uaPush, "Mute");
    EXPECT_EQ(engine->config().mapping(5).uaTurn, "") << "only the field is written";
}

TEST_F(UAControlPickerTest, FallbackLabelsNameWhatTheOptionsLack) {
    struct Case {
        std::string value;
        const char* label;
    };
    const Case cases[] = {
        {"/devices/3/inputs/1/Mute", "Other channel · Mute"},
        {"/devices/3/inputs/1/sends/2/Bypass", "Other channel · Send 3 Off"},
        {kBass + "/preamps/0/HiZ", "Bass · Hi-Z"},
        {"/devices/0/AltMonSelection", "Alt Monitor"},
        {"effects/4/Power", "Plugin 5 On"},
        {"CRMonitorLevelTapered", "Monitor Level"},
    };
    for (const auto& c : cases) {
        setField(c.value);
        EXPECT_EQ(pushPicker().currentLabel(), c.label) << c.value;
        EXPECT_EQ(engine->config().mapping(5).uaPush, c.value) << "nothing is rewritten";
    }
}

TEST_F(UAControlPickerTest, WithoutOptionsOnlyNothingAndTheChosenControlAreOffered) {
    setField("Solo");
    const UAControlPicker push = pushPicker(std::nullopt, std::nullopt);
    EXPECT_TRUE(push.groups().empty());
    EXPECT_EQ(push.currentLabel(), "Solo");
    EXPECT_EQ(menuText(push.entries()), (Lines{"[ ] Nothing", "[x] Solo"}));
    setField("");
    EXPECT_EQ(menuText(pushPicker(std::nullopt, std::nullopt).entries()), Lines{"[x] Nothing"});
}

}  // namespace
}  // namespace veldrin::test::u_a_control_picker_tests
