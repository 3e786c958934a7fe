#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KKBytes.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiPort.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeWorkspace.h"
#include "Support/ManualScheduler.h"
#include "Support/ScreenHost.h"
#include "VeldrinCore/Drivers/KompleteKontrol/KompleteKontrolDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::komplete_kontrol_driver_tests {
namespace {

using Lines = std::vector<std::string>;
using kk::cc;
using kk::join;
using kk::sysEx;

const std::string kNoMeters = kk::meters({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
constexpr int kCh16 = 16;

// The keyboard as Linux lists it: one USB device whose first MIDI port is the keyboard's MIDI
// mode ("Port 1") and whose second is the host-integration port; a Komplete Kontrol driver on
// a running MIDI engine, reporting to a host whose controls the tests set up.
class KompleteKontrolDriverTest : public ::testing::Test {
  protected:
    static constexpr const char* kPort1 = "KOMPLETE KONTROL S61 MK2 MIDI 1";
    static constexpr const char* kDAWPort = "KOMPLETE KONTROL S61 MK2 MIDI 2";

    void SetUp() override {
        keyboard = midi.addDevice("KOMPLETE KONTROL S61 MK2", 5150, true, true, kPort1);
        midi.addEntity(keyboard, kDAWPort, true, true);
        ASSERT_FALSE(engine.start());
        daw = std::make_unique<FakeMidiPort>(midi, kDAWPort);
        port1 = std::make_unique<FakeMidiPort>(midi, kPort1);
    }

    void start() {
        driver = std::make_unique<KompleteKontrolDriver>(
            KompleteKontrolDriverServices{engine, scheduler, scheduler, workspace});
        driver->setHost(&host);
        driver->start();
    }

    // Started, hello answered, the bank announced; bytes and events so far taken.
    void startInHostMode() {
        start();
        scheduler.advance(0.3);
        ASSERT_TRUE(driver->isHostMode());
        daw->takeReceivedHex();
        host.takeEvents();
    }

    EncoderMapping mapping(int id) const { return host.configValue.mapping(id); }

    // Turns knob `knob` by a raw value on the DAW port; returns the events except the message.
    Lines turn(int knob, int value) {
        daw->controlChange(kCh16, 0x50 + knob, value);
        auto events = host.takeEvents();
        if (!events.empty() && events.front().starts_with("message ")) events.erase(events.begin());
        return events;
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
    FakeWorkspace workspace;
    ScreenHost host;
    MidiObjectRef keyboard = 0;
    std::unique_ptr<FakeMidiPort> daw;
    std::unique_ptr<FakeMidiPort> port1;
    std::unique_ptr<KompleteKontrolDriver> driver;
};

// MARK: Ports and layout

TEST(KompleteKontrolPortsTest, EachPortRuleTakesItsOwnPortInBothSpellings) {
    struct Case {
        const char* name;
        bool isDAWPort;
        bool isPort1;
    };
    const Case cases[] = {
        {"Komplete Kontrol DAW - 1", true, false},
        {"KOMPLETE KONTROL S61 MK2 Port 1", false, true},
        {"Komplete Kontrol S49 MK2 Port 1", false, true},
        {"KOMPLETE KONTROL S61 MK2 MIDI 2", true, false},
        {"Komplete Kontrol S88 MK2 MIDI 1", false, true},
        {"KOMPLETE KONTROL S61 MK2 Port 2", false, false},
        {"Komplete Kontrol DAW", true, false},
        {"SL MkIII MIDI 2", false, false},
        {"Midi Fighter Twister", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KompleteKontrolDriver::isDAWPortName(c.name), c.isDAWPort) << c.name;
        EXPECT_EQ(KompleteKontrolDriver::isPort1Name(c.name), c.isPort1) << c.name;
    }
}

TEST(KompleteKontrolLayoutTest, EightEndlessKnobsInFourBanksWithASecondDisplay) {
    const auto layout = KompleteKontrolDriver::makeLayout();
    EXPECT_EQ(layout.deviceName, "Komplete Kontrol S MK2");
    EXPECT_EQ(layout.shortName, "Komplete Kontrol");
    EXPECT_EQ(layout.configKey, "VeldrinCore.config.kompleteKontrol.v1");
    EXPECT_EQ(layout.bankCount, 4);
    EXPECT_EQ(layout.controlsPerBank, 8);
    EXPECT_EQ(layout.controlKinds, std::vector<ControlKind>(8, ControlKind::endlessKnob));
    EXPECT_TRUE(layout.hasSecondDisplay);
    EXPECT_EQ(layout.presses.press, "Button again, or Mute");
    EXPECT_EQ(layout.presses.longPress, "Solo + button");
    EXPECT_FALSE(layout.presses.switchLED);
    EXPECT_FALSE(layout.labels);
}

// MARK: Host mode

TEST_F(KompleteKontrolDriverTest, HelloAtOnceThenTheWholeBankAfterThreeTenths) {
    auto& gain = host.show(0, "Gain", 127);
    gain.second = SecondValue{32, "L50"};
    host.show(3, "Caf\u00E9 \u00B7 \u2212\u2026", std::nullopt).valueText = "Off";
    host.show(5, "Locked", 10).mapping.isLocked = true;
    start();

    EXPECT_EQ(daw->takeReceivedHex(), cc(0x01, 3));
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "connected"}));
    EXPECT_TRUE(driver->showsMeters());

    scheduler.advance(0.29);
    EXPECT_EQ(daw->takeReceivedHex(), "");
    scheduler.advance(0.01);
    EXPECT_EQ(daw->takeReceivedHex(),
              join({kNoMeters,
                    // knob 0: in use, name, value text, second value, value, lights, silence
                    sysEx(0x40, 1, 0), sysEx(0x48, 0, 0, "Gain"), sysEx(0x46, 0, 0, "100%"),
                    cc(0x58, 32), sysEx(0x47, 0, 0, "L50"), cc(0x50, 127), sysEx(0x43, 0, 0),
                    sysEx(0x44, 0, 0), sysEx(0x4A, 0, 0),
                    // knobs 1 and 2 have no target
                    sysEx(0x40, 0, 1), sysEx(0x40, 0, 2),
                    // knob 3: folded name, its own value text, no second value, no value
                    sysEx(0x40, 1, 3), sysEx(0x48, 0, 3, "Cafe - -..."), sysEx(0x46, 0, 3, "Off"),
                    cc(0x5B, 64), sysEx(0x47, 0, 3), cc(0x53, 0), sysEx(0x43, 0, 3),
                    sysEx(0x44, 0, 3), sysEx(0x4A, 0, 3),
                    // knob 5 is locked; 4, 6 and 7 have no target
                    sysEx(0x40, 0, 4), sysEx(0x40, 0, 5), sysEx(0x40, 0, 6), sysEx(0x40, 0, 7),
                    // the selection, then the end mark
                    sysEx(0x42, 1, 0), sysEx(0x42, 0, 1), sysEx(0x42, 0, 2), sysEx(0x42, 0, 3),
                    sysEx(0x42, 0, 4), sysEx(0x42, 0, 5), sysEx(0x42, 0, 6), sysEx(0x42, 0, 7),
                    sysEx(0x41, 0, 0)}));
}

TEST_F(KompleteKontrolDriverTest, ADAWRunningAtStartKeepsTheKeyboardUntilItQuits) {
    workspace.launch("com.bitwig.BitwigStudio.desktop", "Bitwig Studio");
    start();
    EXPECT_EQ(daw->takeReceivedHex(), "");
    EXPECT_EQ(host.takeEvents(), Lines{"note In use by Bitwig Studio"});
    EXPECT_FALSE(driver->isHostMode());

    // Input on the DAW port is not the driver's while the DAW has the keyboard.
    daw->controlChange(kCh16, 0x50, 5);
    EXPECT_EQ(host.takeEvents(), Lines{});

    workspace.terminate("com.bitwig.BitwigStudio.desktop");
    EXPECT_EQ(daw->takeReceivedHex(), cc(0x01, 3));
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "connected"}));
    scheduler.advance(0.3);
    EXPECT_TRUE(daw->takeReceivedHex().ends_with(sysEx(0x41, 0, 0)));
}

TEST_F(KompleteKontrolDriverTest, ADAWStartingInHostModeGetsGoodbyeAndTheKeyboard) {
    startInHostMode();
    workspace.launch("cockos-reaper.desktop", "REAPER");
    EXPECT_EQ(daw->takeReceivedHex(), cc(0x02, 0));
    EXPECT_EQ(host.takeEvents(), (Lines{"note In use by REAPER", "disconnected"}));
    EXPECT_FALSE(driver->showsMeters());

    // Feedback stops with host mode.
    driver->ring(mapping(0), 64, true);
    driver->controlsChanged();
    scheduler.advance(1);
    EXPECT_EQ(daw->takeReceivedHex(), "");
}

TEST_F(KompleteKontrolDriverTest, StopSaysGoodbyeOnlyInHostMode) {
    startInHostMode();
    driver->stop();
    EXPECT_EQ(daw->takeReceivedHex(), cc(0x02, 0));
    driver->stop();
    EXPECT_EQ(daw->takeReceivedHex(), "");
}

// The keyboard's own driver lists the host-integration port as a device of its own; when it
// goes, host mode ends without a word and the keyboard stays connected through Port 1.
TEST(KompleteKontrolSeparatePortsTest, LosingTheDAWPortFallsBackToPort1Silently) {
    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
    FakeWorkspace workspace;
    ScreenHost host;
    const auto dawDevice = midi.addDevice("Komplete Kontrol DAW - 1", 61);
    const auto keys = midi.addDevice("KOMPLETE KONTROL S61 MK2", 62, true, true,
                                     "KOMPLETE KONTROL S61 MK2 Port 1");
    ASSERT_FALSE(engine.start());
    FakeMidiPort daw(midi, "Komplete Kontrol DAW - 1");
    KompleteKontrolDriver driver({engine, scheduler, scheduler, workspace});
    driver.setHost(&host);
    driver.start();
    ASSERT_TRUE(driver.isHostMode());
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "connected"}));
    daw.takeReceivedHex();

    midi.unplug(dawDevice);
    midi.notify();
    scheduler.runDue();
    EXPECT_FALSE(driver.isHostMode());
    EXPECT_EQ(daw.takeReceivedHex(), "");
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "connected"}));

    midi.unplug(keys);
    midi.notify();
    scheduler.runDue();
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "disconnected"}));
}

// MARK: Knob turns

TEST_F(KompleteKontrolDriverTest, ALoneSingleStepAfterARestWaitsForASecondOne) {
    startInHostMode();
    EXPECT_EQ(turn(0, 1), Lines{}) << "a single step after a rest is held";
    scheduler.advance(0.2);
    EXPECT_EQ(turn(0, 1), Lines{"stepped 0 0.666667"}) << "joined by a second within 0.3 s";
    scheduler.advance(0.4);
    EXPECT_EQ(turn(0, 1), Lines{"stepped 0 0.333333"}) << "still turning: every step passes";

    scheduler.advance(1);
    EXPECT_EQ(turn(0, 2), Lines{"stepped 0 0.666667"}) << "two steps pass at once";
    scheduler.advance(1);
    EXPECT_EQ(turn(0, 1), Lines{});
    scheduler.advance(0.35);
    EXPECT_EQ(turn(0, 1), Lines{}) << "too late: the held step is dropped, this one held";
    scheduler.advance(0.1);
    EXPECT_EQ(turn(0, 127), Lines{}) << "the other way: held in its place";
    scheduler.advance(0.1);
    EXPECT_EQ(turn(0, 127), Lines{"stepped 0 -0.666667"});
    EXPECT_EQ(turn(1, 1), Lines{}) << "each knob settles on its own";
}

TEST_F(KompleteKontrolDriverTest, StepsAreSignedSevenBitCountsInThirdsTimesTheSensitivity) {
    host.configValue.knobSensitivity = 1.5;
    startInHostMode();
    EXPECT_EQ(turn(2, 64), Lines{"stepped 2 -32"});
    EXPECT_EQ(turn(2, 127), Lines{"stepped 2 -0.5"});
    daw->controlChange(kCh16, 0x5B, 126);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 16 \u00B7 CC 91 \u00B7 126", "steppedSecond 3 -1"}));
}

// MARK: Selection, presses and navigation

TEST_F(KompleteKontrolDriverTest, AKnobButtonSelectsFirstAndPressesSecond) {
    startInHostMode();
    daw->controlChange(kCh16, 0x42, 3);
    EXPECT_EQ(daw->takeReceivedHex(), join({sysEx(0x42, 0, 0), sysEx(0x42, 1, 3)}));
    EXPECT_EQ(host.takeEvents(), (Lines{"message Ch 16 \u00B7 CC 66 \u00B7 3", "touched 3"}));

    daw->controlChange(kCh16, 0x42, 3);
    EXPECT_EQ(daw->takeReceivedHex(), "");
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 16 \u00B7 CC 66 \u00B7 3", "pushed 3 on", "pushed 3 off"}));

    daw->controlChange(kCh16, 0x42, 8);
    EXPECT_EQ(host.takeEvents(), Lines{"message Ch 16 \u00B7 CC 66 \u00B7 8"});

    // An open wheel on a knob takes that knob's button at once.
    host.openWheel = 256 + 5;
    daw->controlChange(kCh16, 0x42, 5);
    EXPECT_EQ(daw->takeReceivedHex(), "");
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 16 \u00B7 CC 66 \u00B7 5", "pushed 5 on", "pushed 5 off"}));
}

TEST_F(KompleteKontrolDriverTest, MuteSoloShiftAndSelectionMessages) {
    startInHostMode();
    struct Case {
        int number;
        int value;
        Lines events;
    };
    const Case cases[] = {
        {0x43, 2, {"pushed 2 on", "pushed 2 off"}},
        {0x43, 9, {}},
        {0x44, 6, {"solo 6"}},
        {0x60, 127, {"toggleShift"}},
        {0x30, 1, {"touched 1"}},
        {0x30, 127, {"touched 0"}},
        {0x30, 127, {"touched 0"}},
        {0x31, 65, {}},
        {0x7F, 1, {}},
    };
    for (const auto& c : cases) {
        daw->controlChange(kCh16, c.number, c.value);
        auto events = host.takeEvents();
        ASSERT_FALSE(events.empty()) << c.number;
        EXPECT_TRUE(events.front().starts_with("message Ch 16")) << c.number;
        events.erase(events.begin());
        EXPECT_EQ(events, c.events) << "CC " << c.number << " value " << c.value;
    }
    // Messages on another channel are not the keyboard's host protocol.
    daw->controlChange(1, 0x44, 2);
    EXPECT_EQ(host.takeEvents(), Lines{});

    host.openWheel = 7;
    daw->controlChange(kCh16, 0x60, 127);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 16 \u00B7 CC 96 \u00B7 127", "pushed 7 on", "pushed 7 off"}));
}

TEST_F(KompleteKontrolDriverTest, NavigationStepsTheSelectedKnobAndAWheelByWholeItems) {
    host.configValue.wheelSensitivity = 2;
    host.show(2, "Outputs", 0, TargetKind::wheel);
    startInHostMode();
    daw->controlChange(kCh16, 0x34, 1);
    daw->controlChange(kCh16, 0x65, 127);
    daw->controlChange(kCh16, 0x30, 1);
    daw->controlChange(kCh16, 0x30, 1);
    host.takeEvents();
    daw->controlChange(kCh16, 0x64, 127);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 16 \u00B7 CC 100 \u00B7 127", "stepped 2 -2.5"}));
}

// MARK: Banks

TEST_F(KompleteKontrolDriverTest, BankButtonsMoveWithinTheFourBanksAndAnnounceTheNewOne) {
    host.show(16 + 1, "Bank 2 knob", 0);
    startInHostMode();
    daw->controlChange(kCh16, 0x31, 1);
    EXPECT_EQ(host.takeEvents(), (Lines{"message Ch 16 \u00B7 CC 49 \u00B7 1", "bankChanged 1"}));
    const auto announced = daw->takeReceivedHex();
    EXPECT_NE(announced.find(sysEx(0x48, 0, 1, "Bank 2 knob")), std::string::npos) << announced;
    EXPECT_TRUE(announced.ends_with(sysEx(0x41, 0, 0)));

    driver->selectBank(3);
    EXPECT_TRUE(daw->takeReceivedHex().ends_with(sysEx(0x41, 0, 0)));
    daw->controlChange(kCh16, 0x31, 1);
    EXPECT_EQ(host.takeEvents(), Lines{"message Ch 16 \u00B7 CC 49 \u00B7 1"}) << "already last";
    driver->selectBank(3);
    driver->selectBank(4);
    driver->selectBank(-1);
    EXPECT_EQ(daw->takeReceivedHex(), "");
    EXPECT_EQ(driver->bank(), 3);
    EXPECT_EQ(host.takeEvents(), Lines{});
}

// MARK: Feedback

TEST_F(KompleteKontrolDriverTest, RingsAndValueTextsReachOnlyKnobsOfTheBankShown) {
    host.show(2, "Level", 127);
    startInHostMode();
    driver->ring(mapping(2), 64, true);
    EXPECT_EQ(daw->takeReceivedHex(), join({cc(0x52, 64), sysEx(0x46, 0, 2, "50%")}));
    driver->ring(mapping(256 + 2), 127, true);  // the Shift layer shares the knob
    EXPECT_EQ(daw->takeReceivedHex(), join({cc(0x52, 127), sysEx(0x46, 0, 2, "100%")}));

    for (const int id : {16 + 2, 64, 8}) driver->ring(mapping(id), 10, true);
    driver->ring(mapping(2), 10, false);
    EXPECT_EQ(daw->takeReceivedHex(), "") << "other banks, controls past 8, inactive layers";

    // A target's own text wins over the percentage until it is taken back.
    driver->valueText(mapping(2), "-6 dB", true);
    driver->ring(mapping(2), 20, true);
    EXPECT_EQ(daw->takeReceivedHex(), join({sysEx(0x46, 0, 2, "-6 dB"), cc(0x52, 20)}));
    driver->valueText(mapping(2), std::nullopt, true);
    EXPECT_EQ(daw->takeReceivedHex(), sysEx(0x46, 0, 2, "100%"));
    // Texts of controls not shown are kept for later.
    driver->valueText(mapping(16 + 2), "kept", true);
    EXPECT_EQ(daw->takeReceivedHex(), "");
}

TEST_F(KompleteKontrolDriverTest, RingBrightnessSilencesAndMuteSoloLightsFollowChanges) {
    auto& channel = host.show(1, "Channel", 0, TargetKind::systemVolume);
    startInHostMode();
    driver->setRingBrightness(mapping(1), RingBrightness::dimmed);
    driver->setRingBrightness(mapping(1), RingBrightness::normal);
    driver->setRingBrightness(mapping(1), RingBrightness::dark);
    EXPECT_EQ(daw->takeReceivedHex(), join({sysEx(0x4A, 1, 1), sysEx(0x4A, 0, 1)}));

    driver->switchLED(mapping(1), 127);
    EXPECT_EQ(daw->takeReceivedHex(), "") << "the announce showed both lights off";
    channel.isOn = true;  // the system volume's press mutes: the Mute light
    driver->switchLED(mapping(1), 127);
    EXPECT_EQ(daw->takeReceivedHex(), sysEx(0x43, 1, 1));
    channel.mapping.kind = TargetKind::hueLight;  // any other on state: the Solo light
    driver->dimSwitchLED(mapping(1));
    EXPECT_EQ(daw->takeReceivedHex(), join({sysEx(0x43, 0, 1), sysEx(0x44, 1, 1)}));
    channel.isOn = false;
    channel.isAlerting = true;
    driver->switchLED(mapping(1), 0);
    EXPECT_EQ(daw->takeReceivedHex(), "");
}

TEST_F(KompleteKontrolDriverTest, SecondValuesAreSentOnlyWhenTheyChange) {
    startInHostMode();
    driver->secondValue(4, SecondValue{100, "R40"});
    EXPECT_EQ(daw->takeReceivedHex(), join({cc(0x5C, 100), sysEx(0x47, 0, 4, "R40")}));
    driver->secondValue(4, SecondValue{100, "R40"});
    driver->secondValue(16 + 4, SecondValue{1, "other bank"});
    EXPECT_EQ(daw->takeReceivedHex(), "");
    driver->secondValue(4, std::nullopt);
    EXPECT_EQ(daw->takeReceivedHex(), join({cc(0x5C, 64), sysEx(0x47, 0, 4)}));
}

TEST_F(KompleteKontrolDriverTest, ABurstOfChangesAnnouncesOnceAfterTheLast) {
    startInHostMode();
    driver->controlsChanged();
    scheduler.advance(0.1);
    driver->controlsChanged();
    scheduler.advance(0.14);
    EXPECT_EQ(daw->takeReceivedHex(), "");
    scheduler.advance(0.01);
    const auto announced = daw->takeReceivedHex();
    EXPECT_TRUE(announced.starts_with(kNoMeters));
    EXPECT_TRUE(announced.ends_with(sysEx(0x41, 0, 0)));
    scheduler.advance(1);
    EXPECT_EQ(daw->takeReceivedHex(), "");
}

// MARK: Meters

TEST_F(KompleteKontrolDriverTest, MetersLeaveTogetherAtMostEveryFiftyMilliseconds) {
    startInHostMode();
    driver->meter(0, 0.5, 0.25);
    scheduler.advance(0.02);
    driver->meter(1, 1.5, -1);
    driver->meter(7, std::nan(""), 0.001);
    driver->meter(16, 1, 1);  // another bank
    EXPECT_EQ(daw->takeReceivedHex(), "");
    scheduler.advance(0.03);
    // 0.5 → 64, 0.25 → 33 (31.5 rounds up), over 1 → 127, nothing → 1, 0.001 → 1 + 0.
    EXPECT_EQ(daw->takeReceivedHex(),
              kk::meters({64, 33, 127, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

    driver->meter(0, 0.5, 0.25);
    scheduler.advance(1);
    EXPECT_EQ(daw->takeReceivedHex(), "") << "unchanged levels send nothing";
    driver->meter(0, 0, 0);
    scheduler.advance(0.05);
    EXPECT_EQ(daw->takeReceivedHex(),
              kk::meters({1, 1, 127, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// MARK: Port 1

TEST_F(KompleteKontrolDriverTest, Port1KnobsStepFromTheirLastPositionAndFollowItsBanks) {
    start();
    host.configValue.knobSensitivity = 0.5;
    host.takeEvents();
    port1->controlChange(1, 14, 64);
    EXPECT_EQ(host.takeEvents(), Lines{"message Ch 1 \u00B7 CC 14 \u00B7 64"});
    port1->controlChange(1, 14, 70);
    EXPECT_EQ(host.takeEvents(), (Lines{"message Ch 1 \u00B7 CC 14 \u00B7 70", "stepped 0 3"}));

    port1->controlChange(1, 22, 10);
    port1->controlChange(1, 22, 4);
    EXPECT_EQ(host.takeEvents(), (Lines{"message Ch 1 \u00B7 CC 22 \u00B7 10", "bankChanged 1",
                                        "message Ch 1 \u00B7 CC 22 \u00B7 4", "stepped 16 -3"}));
    port1->controlChange(1, 29, 1);
    port1->controlChange(1, 29, 0);
    port1->controlChange(1, 113, 127);
    port1->controlChange(1, 119, 0);
    port1->controlChange(1, 30, 5);
    port1->controlChange(1, 120, 127);
    port1->controlChange(2, 14, 5);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 1 \u00B7 CC 29 \u00B7 1", "message Ch 1 \u00B7 CC 29 \u00B7 0",
                     "stepped 23 -0.5", "message Ch 1 \u00B7 CC 113 \u00B7 127", "pushed 17 on",
                     "message Ch 1 \u00B7 CC 119 \u00B7 0", "pushed 23 off"}));

    // Back to the first eight knobs: bank 0 again, before the step.
    port1->controlChange(1, 14, 60);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 1 \u00B7 CC 14 \u00B7 60", "bankChanged 0", "stepped 0 -5"}));
}

}  // namespace
}  // namespace veldrin::test::komplete_kontrol_driver_tests
