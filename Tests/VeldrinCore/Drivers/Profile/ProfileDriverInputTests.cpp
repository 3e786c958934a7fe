#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/ProfileDriverFixture.h"
#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"

namespace veldrin::test::profile_driver_input_tests {
namespace {

// Knobs, the four encodings and buttons on channel 1.
constexpr std::string_view kControls = R"({
  "name": "Test Controller", "shortName": "TestCtl", "match": ["TestCtl"], "channel": 1,
  "controls": [
    { "type": "knob", "count": 2, "cc": 1 },
    { "type": "encoder", "cc": 10, "encoding": "relative-twos" },
    { "type": "encoder", "cc": 11, "encoding": "relative-offset" },
    { "type": "encoder", "cc": 12, "encoding": "relative-signed" },
    { "type": "encoder", "cc": 13, "encoding": "circular" },
    { "type": "button", "count": 2, "cc": 20, "feedback": "led" },
    { "type": "pad", "note": 36, "feedback": "led" }
  ]
})";

class ProfileDriverInputTest : public ProfileDriverFixture {
  protected:
    void SetUp() override { connect(kControls, "TestCtl MIDI"); }
};

TEST_F(ProfileDriverInputTest, EveryMessageIsDescribedBeforeItIsRouted) {
    device->controlChange(1, 7, 64);
    device->noteOn(2, 36, 100);
    device->noteOff(2, 36);
    device->programChange(16, 5);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 1 \u00B7 CC 7 \u00B7 64", "message Ch 2 \u00B7 Note 36 \u00B7 100",
                     "message Ch 2 \u00B7 Note off 36 \u00B7 0",
                     "message Ch 16 \u00B7 Program 5 \u00B7 0"}));
    device->controlChange(1, 1, 99);
    EXPECT_EQ(host.takeEvents(), (Lines{"message Ch 1 \u00B7 CC 1 \u00B7 99", "turned 0 99"}));
}

TEST_F(ProfileDriverInputTest, EachEncodingStepsByItsRuleTimesTheSensitivity) {
    struct Case {
        const char* name;
        int cc;
        int value;
        Lines expected;
    };
    const std::vector<Case> cases{
        {"twos 127", 10, 127, {"stepped 2 -1"}},
        {"twos 65", 10, 65, {"stepped 2 -63"}},
        {"twos 1", 10, 1, {"stepped 2 1"}},
        {"offset 63", 11, 63, {"stepped 3 -1"}},
        {"offset 64", 11, 64, {}},
        {"offset 70", 11, 70, {"stepped 3 6"}},
        {"signed 65", 12, 65, {"stepped 4 -1"}},
        {"signed 64", 12, 64, {}},
        {"signed 3", 12, 3, {"stepped 4 3"}},
        {"absolute", 2, 5, {"turned 1 5"}},
    };
    for (const auto& c : cases) {
        device->controlChange(1, c.cc, c.value);
        EXPECT_EQ(takeEvents(), c.expected) << c.name;
    }
    host.configValue.knobSensitivity = 2.5;
    device->controlChange(1, 10, 127);
    EXPECT_EQ(takeEvents(), Lines{"stepped 2 -2.5"});
}

TEST_F(ProfileDriverInputTest, TheCircularStripPlacesATouchThenStepsAndIgnoresJumps) {
    // Three readings only place the finger.
    for (int raw : {10, 11, 12}) device->controlChange(1, 13, raw);
    EXPECT_EQ(takeEvents(), Lines{});
    // The position follows half-way: 12 → 13 (one step past the anchor 12).
    device->controlChange(1, 13, 14);
    EXPECT_EQ(takeEvents(), Lines{"stepped 5 1"});
    // A jump of more than 20 re-places the finger.
    device->controlChange(1, 13, 60);
    EXPECT_EQ(takeEvents(), Lines{});
    // After a pause of 0.3 s a new touch begins: three placing readings again.
    scheduler.advance(0.3);
    for (int raw : {70, 72, 74}) device->controlChange(1, 13, raw);
    EXPECT_EQ(takeEvents(), Lines{});
}

TEST_F(ProfileDriverInputTest, PressesFollowThePressTest) {
    struct Case {
        const char* name;
        std::function<void()> send;
        Lines expected;
    };
    const std::vector<Case> cases{
        {"cc 63 releases", [&] { device->controlChange(1, 20, 63); }, {"pushed 6 off"}},
        {"cc 64 presses", [&] { device->controlChange(1, 21, 64); }, {"pushed 7 on"}},
        {"note on presses", [&] { device->noteOn(1, 36, 1); }, {"pushed 8 on"}},
        {"note off releases", [&] { device->noteOff(1, 36); }, {"pushed 8 off"}},
        {"unknown message", [&] { device->controlChange(1, 90, 127); }, {}},
        {"other channel", [&] { device->controlChange(2, 20, 127); }, {}},
    };
    for (const auto& c : cases) {
        c.send();
        EXPECT_EQ(takeEvents(), c.expected) << c.name;
    }
}

TEST_F(ProfileDriverInputTest, ReportsAreSkippedWithoutAHost) {
    driver->setHost(nullptr);
    device->controlChange(1, 10, 1);
    device->controlChange(1, 1, 1);
    EXPECT_EQ(host.takeEvents(), Lines{});
}

TEST(ProfileDriverSlots, BanksInterleaveInBlocksOfSixteen) {
    EXPECT_EQ(ProfileDriver::slotOf(0, 0), 0);
    EXPECT_EQ(ProfileDriver::slotOf(1, 4), 20);
    EXPECT_EQ(ProfileDriver::slotOf(3, 15), 63);
    EXPECT_EQ(ProfileDriver::slotOf(1, 20), 84);
    EXPECT_EQ(ProfileDriver::slotOf(0, 63), 207);
}

// Two banks chosen by bank buttons (taken out of the controls), with bank-select CCs.
constexpr std::string_view kBanks = R"({
  "name": "Bank Box", "match": ["BankBox"], "channel": 1,
  "controls": [
    { "type": "knob", "count": 2, "cc": 1 },
    { "type": "button", "count": 2, "cc": 100, "label": "Bank" }
  ],
  "bankButtons": ["Bank 1", "Bank 2"],
  "bankSelect": { "cc": [110, 111], "channel": 2 }
})";

class ProfileDriverBankTest : public ProfileDriverFixture {
  protected:
    void SetUp() override { connect(kBanks, "BankBox"); }
};

TEST_F(ProfileDriverBankTest, ConnectingLightsTheBankButtonsAndSendsTheBankSelect) {
    EXPECT_EQ(connectBytes, "B0 64 7F | B0 65 00 | B1 6E 7F");
}

TEST_F(ProfileDriverBankTest, ABankButtonPressSelectsItsBankAndItsReleaseOnlyRelights) {
    device->controlChange(1, 101, 127);
    EXPECT_EQ(takeEvents(), Lines{"bankChanged 1"});
    EXPECT_EQ(device->takeReceivedHex(), "B0 64 00 | B0 65 7F");
    device->controlChange(1, 101, 0);
    EXPECT_EQ(takeEvents(), Lines{});
    EXPECT_EQ(device->takeReceivedHex(), "B0 64 00 | B0 65 7F");
    // The same knob now reports as the second bank's control.
    device->controlChange(1, 2, 40);
    EXPECT_EQ(takeEvents(), Lines{"turned 17 40"});
}

TEST_F(ProfileDriverBankTest, BankSelectMessagesSwitchBanksOnPressOnly) {
    device->controlChange(2, 111, 0);
    EXPECT_EQ(takeEvents(), Lines{});
    device->controlChange(2, 111, 127);
    EXPECT_EQ(takeEvents(), Lines{"bankChanged 1"});
    device->controlChange(2, 111, 127);
    EXPECT_EQ(takeEvents(), Lines{});
    EXPECT_EQ(device->takeReceivedHex(), "");
    EXPECT_EQ(driver->bank(), 1);
}

TEST_F(ProfileDriverBankTest, TheEngineSelectsABankWithoutAReport) {
    driver->selectBank(1);
    EXPECT_EQ(device->takeReceivedHex(), "B0 64 00 | B0 65 7F | B1 6F 7F");
    driver->selectBank(2);
    driver->selectBank(-1);
    EXPECT_EQ(device->takeReceivedHex(), "");
    EXPECT_EQ(takeEvents(), Lines{});
    EXPECT_EQ(driver->bank(), 1);
}

TEST_F(ProfileDriverBankTest, RingsAndLightsOfOtherBanksAreDropped) {
    // Knob 1 of bank 0 has no feedback; the drop is checked on a ring of bank 1's slot.
    driver->ring(mapping(16), 50, true);
    EXPECT_EQ(device->takeReceivedHex(), "");
}

// Pads with a Shift layer (program changes and CCs), switching the mode on with its first
// Shift-layer press and off with the next normal press.
constexpr std::string_view kShift = R"({
  "name": "Shift Pads", "match": ["ShiftPads"], "channel": 1, "modeChange": "switchOnly",
  "controls": [
    { "type": "pad", "count": 2, "note": 36, "shift": { "cc": 50 } },
    { "type": "pad", "note": 40, "shift": { "program": 7 } }
  ]
})";
constexpr std::string_view kShiftDefault = R"({
  "name": "Shift Pads", "match": ["ShiftPads"], "channel": 1,
  "controls": [
    { "type": "pad", "count": 2, "note": 36, "shift": { "cc": 50 } },
    { "type": "pad", "note": 40, "shift": { "program": 7 } }
  ]
})";

class ProfileDriverShiftTest : public ProfileDriverFixture {};

TEST_F(ProfileDriverShiftTest, WithoutSwitchOnlyEveryPressIsPassedOnAndTheModeReported) {
    connect(kShiftDefault, "ShiftPads");
    device->controlChange(1, 51, 127);
    EXPECT_EQ(takeEvents(), (Lines{"deviceShifted 3 slots on", "pushedShifted 1 on"}));
    device->controlChange(1, 51, 0);
    EXPECT_EQ(takeEvents(), Lines{"pushedShifted 1 off"});
    device->programChange(1, 7);
    EXPECT_EQ(takeEvents(), (Lines{"pushedShifted 2 on", "pushedShifted 2 off"}));
    device->noteOn(1, 37);
    EXPECT_EQ(takeEvents(), (Lines{"deviceShifted 3 slots off", "pushed 1 on"}));
    EXPECT_FALSE(driver->inShiftMode());
}

TEST_F(ProfileDriverShiftTest, SwitchOnlySwallowsTheModeChangingPressAndItsRelease) {
    connect(kShift, "ShiftPads");
    // The first Shift-layer press only turns the mode on; its release is swallowed too.
    device->controlChange(1, 50, 127);
    EXPECT_EQ(takeEvents(), Lines{"deviceShifted 3 slots on"});
    device->controlChange(1, 50, 0);
    EXPECT_EQ(takeEvents(), Lines{});
    // Further Shift-layer presses are passed on.
    device->controlChange(1, 50, 127);
    device->controlChange(1, 50, 0);
    EXPECT_EQ(takeEvents(), (Lines{"pushedShifted 0 on", "pushedShifted 0 off"}));
    // The next normal press only turns the mode off, and its release (note off) is swallowed.
    device->noteOn(1, 36);
    EXPECT_EQ(takeEvents(), Lines{"deviceShifted 3 slots off"});
    device->noteOff(1, 36);
    EXPECT_EQ(takeEvents(), Lines{});
    // A second press of the same message is passed on.
    device->noteOn(1, 36);
    device->noteOff(1, 36);
    EXPECT_EQ(takeEvents(), (Lines{"pushed 0 on", "pushed 0 off"}));
}

TEST_F(ProfileDriverShiftTest, SwitchOnlyDropsAModeChangingProgramChangeWhole) {
    connect(kShift, "ShiftPads");
    device->programChange(1, 7);
    EXPECT_EQ(takeEvents(), Lines{"deviceShifted 3 slots on"});
    device->programChange(1, 7);
    EXPECT_EQ(takeEvents(), (Lines{"pushedShifted 2 on", "pushedShifted 2 off"}));
}

// Connection handling: the remembered device, connect and release SysEx, palette darkening.
constexpr std::string_view kConnecting = R"({
  "name": "Palette", "match": ["Palette"], "ignore": ["Palette Out"], "channel": 1,
  "connect": ["F0 00 20 {value} F7", "not sysex"], "release": ["F0 00 21 F7"],
  "controls": [
    { "type": "pad", "count": 2, "note": 36, "light": { "note": 36, "colors": "midifighter" } }
  ]
})";

class ProfileDriverConnectionTest : public ProfileDriverFixture {};

TEST_F(ProfileDriverConnectionTest, ConnectingSendsTheConnectSysExAndDarkensPaletteLights) {
    connect(kConnecting, "Palette");
    EXPECT_EQ(connectBytes, "F0 00 20 00 F7 | 90 24 01 | 90 25 01");
    EXPECT_EQ(defaults.integerValue("VeldrinCore.device.Palette.midiDevice"), 9001);
    driver->stop();
    EXPECT_EQ(device->takeReceivedHex(), "F0 00 21 F7");
}

TEST_F(ProfileDriverConnectionTest, UnpluggingAndPluggingAreReportedAndRedrawEverything) {
    connect(kConnecting, "Palette");
    driver->switchLED(mapping(0), 127);
    device->takeReceivedHex();
    midi.unplug(device->device());
    midi.notify();
    scheduler.runDue();
    EXPECT_EQ(host.takeEvents(), Lines{"disconnected"});
    midi.plug(device->device());
    midi.notify();
    scheduler.runDue();
    EXPECT_EQ(host.takeEvents(), Lines{"connected"});
    device->takeReceivedHex();
    // The light cache was cleared: the same value is written again.
    driver->switchLED(mapping(0), 127);
    EXPECT_EQ(device->takeReceivedHex(), "90 24 57");
}

TEST_F(ProfileDriverConnectionTest, ThePortRuleMatchesWithoutCaseAndHonoursIgnore) {
    const ProfileDriver made(resolve(kConnecting), 1, services());
    const auto rule = *made.portMatches();
    EXPECT_TRUE(rule("PALETTE In"));
    EXPECT_FALSE(rule("palette out 2"));
    EXPECT_FALSE(rule("Twister"));
}

TEST_F(ProfileDriverConnectionTest, FurtherUnitsGetNumberedLayoutsAndKeys) {
    const ProfileDriver first(resolve(kConnecting), 1, services());
    const auto second = first.numbered(2);
    EXPECT_EQ(second->layout().shortName, "Palette 2");
    EXPECT_EQ(second->layout().configKey, "VeldrinCore.config.device.Palette.v1.2");
    EXPECT_EQ(first.layout().shortName, "Palette");
}

// Pairing: knobs joined with the S buttons.
constexpr std::string_view kPairs = R"({
  "name": "Pair Box", "match": ["PairBox"], "channel": 1,
  "controls": [
    { "type": "knob", "count": 2, "cc": 16 },
    { "type": "button", "count": 2, "cc": 32, "label": "S" }
  ],
  "pairs": { "turns": "Knob", "presses": "S" }
})";

TEST_F(ProfileDriverConnectionTest, PairingSwitchesTheFormAndIsRemembered) {
    ProfileDriver paired(resolve(kPairs), 1, services());
    EXPECT_EQ(paired.pairingName(), "Pair each knob with a s");
    EXPECT_FALSE(paired.isPaired());
    EXPECT_EQ(paired.layout().controlsPerBank, 4);
    paired.setPaired(true);
    EXPECT_TRUE(paired.isPaired());
    EXPECT_EQ(paired.layout().controlsPerBank, 2);
    EXPECT_EQ(defaults.boolValue("VeldrinCore.device.Pair Box.paired"), true);
    EXPECT_TRUE(ProfileDriver(resolve(kPairs), 1, services()).isPaired());

    ProfileDriver plain(resolve(kConnecting), 1, services());
    EXPECT_EQ(plain.pairingName(), std::nullopt);
    EXPECT_FALSE(plain.isPaired());
    plain.setPaired(true);
    EXPECT_FALSE(plain.isPaired());
}

// The LPD8's program editor rides on its driver's link.
constexpr std::string_view kLPD8 = R"({
  "name": "Akai LPD8", "shortName": "LPD8", "match": ["LPD8"], "hardware": "akai-lpd8",
  "controls": [ { "type": "pad", "count": 8, "note": 36 } ]
})";

TEST_F(ProfileDriverConnectionTest, TheLPD8sProgramEditorTalksThroughTheLink) {
    EXPECT_EQ(ProfileDriver(resolve(kConnecting), 1, services()).hardware(), nullptr);
    connect(kLPD8, "LPD8");
    const auto lpd8 = driver->hardware();
    ASSERT_NE(lpd8, nullptr);
    lpd8->readAll();
    EXPECT_EQ(device->takeReceivedHex(), "F0 47 7F 75 63 00 01 01 F7");
    FakeTwister::Bytes dump{0x47, 0x7F, 0x75, 0x63, 0x00, 0x3A, 0x01, 0x04};
    dump.resize(64, 0);
    dump[6 + 9] = 1;
    device->sysEx(dump);
    ASSERT_TRUE(lpd8->programs->contains(1));
    EXPECT_EQ(lpd8->programs->at(1).channel(), 5);
    EXPECT_EQ(lpd8->programs->at(1).togglePads(), std::vector<int>{2});
    EXPECT_EQ(device->takeReceivedHex(), "F0 47 7F 75 63 00 01 02 F7");
}

}  // namespace
}  // namespace veldrin::test::profile_driver_input_tests
