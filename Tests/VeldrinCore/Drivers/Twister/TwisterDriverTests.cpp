#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeTwister.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingHost.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test::twister_driver_tests {
namespace {

using Lines = std::vector<std::string>;

// A Twister driver on a running MIDI engine with one Twister plugged in, reporting to a
// recording host.
class TwisterDriverTest : public ::testing::Test {
  public:
    void SetUp() override {
        driver.setHost(&host);
        driver.start();
        ASSERT_FALSE(engine.start());
        ASSERT_EQ(host.takeEvents(), Lines{"connected"});
    }

    EncoderMapping mapping(int id) const { return host.configValue.mapping(id); }
    void setMapping(int id, const std::function<void(EncoderMapping&)>& edit) {
        auto m = host.configValue.mapping(id);
        edit(m);
        host.configValue.setMapping(m);
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    InMemoryStore defaults;
    MidiEngine engine{midi, scheduler, scheduler, files};
    FakeTwister twister{midi, scheduler};
    RecordingHost host;
    TwisterDriver driver{1, {engine, scheduler, scheduler, defaults}};
};

// MARK: Starting

TEST_F(TwisterDriverTest, StartBindsTheTwisterRemembersItAndForwardsConnectionChanges) {
    EXPECT_EQ(driver.layout(), ControllerLayout::twister());
    EXPECT_EQ(defaults.integerValue("VeldrinCore.device.Twister.midiDevice"), 7001);
    ASSERT_EQ(engine.links().size(), 1u);
    EXPECT_EQ(engine.links().front()->label(), "Twister");

    midi.unplug(twister.device());
    midi.notify();
    scheduler.runDue();
    EXPECT_EQ(host.takeEvents(), Lines{"disconnected"});

    driver.start();  // a second start changes nothing
    EXPECT_EQ(engine.links().size(), 1u);
}

TEST(TwisterDriverStart, TheRememberedTwisterIsPreferredAndALateUnitStillHearsItsConnection) {
    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    InMemoryStore defaults;
    MidiEngine engine{midi, scheduler, scheduler, files};
    FakeTwister first{midi, scheduler, "Midi Fighter Twister", 11};
    midi.addDevice("Midi Fighter Twister", 22);
    defaults.setInteger("VeldrinCore.device.Twister 2.midiDevice", 22);
    ASSERT_FALSE(engine.start());

    // Unit 2 starts while MIDI already runs: its link is bound before its callbacks exist.
    RecordingHost host;
    auto unit = TwisterDriver(1, {engine, scheduler, scheduler, defaults}).numbered(2);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->layout().shortName, "Twister 2");
    EXPECT_EQ(unit->layout().configKey, "VeldrinCore.config.v1.2");
    unit->setHost(&host);
    unit->start();
    EXPECT_EQ(host.takeEvents(), Lines{"connected"});
    EXPECT_EQ(engine.links().front()->device(), 22);
}

TEST(TwisterDriverStart, PortRuleAcceptsTwisterInAnyCase) {
    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    InMemoryStore defaults;
    MidiEngine engine{midi, scheduler, scheduler, files};
    const auto rule = *TwisterDriver(1, {engine, scheduler, scheduler, defaults}).portMatches();
    EXPECT_TRUE(rule("Midi Fighter Twister"));
    EXPECT_TRUE(rule("MIDI FIGHTER TWISTER 2"));
    EXPECT_TRUE(rule("twister"));
    EXPECT_FALSE(rule("Launchpad X"));
    EXPECT_FALSE(rule("Twist"));
}

// MARK: Receiving

TEST_F(TwisterDriverTest, MessagesAreDescribedThenRoutedToTheMappings) {
    const struct {
        const char* name;
        std::function<void(TwisterDriverTest&)> setUp;
        std::function<void(FakeTwister&)> play;
        Lines events;
    } cases[] = {
        {"turn",
         {},
         [](auto& t) { t.controlChange(1, 5, 70); },
         {"message Ch 1 \u00B7 CC 5 \u00B7 70", "turned 5 70"}},
        {"note on for a CC push only touches",
         {},
         [](auto& t) { t.noteOn(2, 5); },
         {"message Ch 2 \u00B7 Note On 5 \u00B7 127", "touched 5"}},
        {"note on in a note mode pushes",
         [](auto& f) { f.setMapping(5, [](auto& m) { m.pushMode = PushMode::noteHold; }); },
         [](auto& t) { t.noteOn(2, 5); },
         {"message Ch 2 \u00B7 Note On 5 \u00B7 127", "pushed 5 on"}},
        {"note off in a note mode releases",
         [](auto& f) { f.setMapping(5, [](auto& m) { m.pushMode = PushMode::noteToggle; }); },
         [](auto& t) { t.noteOff(2, 5); },
         {"message Ch 2 \u00B7 Note Off 5 \u00B7 0", "pushed 5 off"}},
        {"a CC in a note mode only touches",
         [](auto& f) { f.setMapping(5, [](auto& m) { m.pushMode = PushMode::noteHold; }); },
         [](auto& t) { t.controlChange(2, 5, 127); },
         {"message Ch 2 \u00B7 CC 5 \u00B7 127", "touched 5"}},
        {"CC push below 64 is a release",
         {},
         [](auto& t) { t.controlChange(2, 5, 63); },
         {"message Ch 2 \u00B7 CC 5 \u00B7 63", "pushed 5 off"}},
        {"CC push at 64 is a press",
         {},
         [](auto& t) { t.controlChange(2, 5, 64); },
         {"message Ch 2 \u00B7 CC 5 \u00B7 64", "pushed 5 on"}},
        {"bank button pressed",
         {},
         [](auto& t) { t.controlChange(4, 2, 127); },
         {"message Ch 4 \u00B7 CC 2 \u00B7 127", "bankChanged 2"}},
        {"bank button released",
         {},
         [](auto& t) { t.controlChange(4, 2, 0); },
         {"message Ch 4 \u00B7 CC 2 \u00B7 0"}},
        {"bank buttons never reach mappings, number 4 does",
         [](auto& f) { f.host.configValue.encoderChannel = 4; },
         [](auto& t) {
             t.controlChange(4, 2, 127);
             t.controlChange(4, 4, 9);
         },
         {"message Ch 4 \u00B7 CC 2 \u00B7 127", "bankChanged 2",
          "message Ch 4 \u00B7 CC 4 \u00B7 9", "turned 4 9"}},
        {"turn on the Twister's Shift page",
         {},
         [](auto& t) { t.controlChange(5, 3, 70); },
         {"message Ch 5 \u00B7 CC 3 \u00B7 70", "turnedShifted 3 70"}},
        {"hardware Shift on the encoder channel is off",
         [](auto& f) { f.host.configValue.hardwareShiftChannel = 1; },
         [](auto& t) { t.controlChange(1, 3, 70); },
         {"message Ch 1 \u00B7 CC 3 \u00B7 70", "turned 3 70"}},
        {"two mappings on one number both turn",
         [](auto& f) { f.setMapping(9, [](auto& m) { m.encoderCC = 5; }); },
         [](auto& t) { t.controlChange(1, 5, 1); },
         {"message Ch 1 \u00B7 CC 5 \u00B7 1", "turned 5 1", "turned 9 1"}},
        {"numbers above 127 answer to 127, below 0 to 0",
         [](auto& f) {
             f.setMapping(20, [](auto& m) { m.encoderCC = 200; });
             f.setMapping(21, [](auto& m) { m.encoderCC = -1; });
         },
         [](auto& t) {
             t.controlChange(1, 127, 1);
             t.controlChange(1, 0, 2);
         },
         {"message Ch 1 \u00B7 CC 127 \u00B7 1", "turned 20 1", "message Ch 1 \u00B7 CC 0 \u00B7 2",
          "turned 0 2", "turned 21 2"}},
        {"slots past the Twister's 64 are not its controls",
         [](auto& f) { f.setMapping(64, [](auto& m) { m.encoderCC = 5; }); },
         [](auto& t) { t.controlChange(1, 5, 3); },
         {"message Ch 1 \u00B7 CC 5 \u00B7 3", "turned 5 3"}},
        {"program change is only described",
         {},
         [](auto& t) { t.programChange(16, 7); },
         {"message Ch 16 \u00B7 Program Change 7 \u00B7 0"}},
        {"nobody listens on channel 9",
         {},
         [](auto& t) { t.controlChange(9, 5, 1); },
         {"message Ch 9 \u00B7 CC 5 \u00B7 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.configValue = AppConfig();
        if (c.setUp) c.setUp(*this);
        c.play(twister);
        EXPECT_EQ(host.takeEvents(), c.events);
    }
}

TEST_F(TwisterDriverTest, ButtonsAreOfferedToTheEngineFirstWithTheirClassification) {
    twister.controlChange(1, 5, 70);   // encoder channel: reserved, pressed
    twister.noteOff(2, 5);             // push channel: reserved, released note
    twister.controlChange(4, 3, 0);    // bank button: reserved
    twister.controlChange(4, 4, 127);  // other side button: free
    twister.noteOn(9, 60, 1);          // free note
    twister.programChange(1, 3);       // never offered
    const std::vector<ControllerButtonPress> expected{
        {1, 5, false, true, true},  {2, 5, true, false, true},  {4, 3, false, false, true},
        {4, 4, false, true, false}, {9, 60, true, true, false},
    };
    EXPECT_EQ(host.presses, expected);

    host.takeEvents();
    host.takesButtons = true;  // the engine's Shift button: nothing else happens
    twister.controlChange(4, 2, 127);
    EXPECT_EQ(host.takeEvents(), Lines{"message Ch 4 \u00B7 CC 2 \u00B7 127"});
}

// A host that was detached hears nothing while it is away, and nothing is kept for it: once
// attached again it hears only what arrives from then on.
TEST_F(TwisterDriverTest, WithoutAHostMessagesAreDropped) {
    const auto sentBefore = twister.received().size();
    driver.setHost(nullptr);
    twister.controlChange(1, 5, 70);
    twister.controlChange(2, 5, 127);
    scheduler.runDue();
    EXPECT_EQ(twister.received().size(), sentBefore);  // nothing is answered either

    driver.setHost(&host);
    twister.controlChange(1, 6, 65);
    EXPECT_EQ(host.takeEvents(), (Lines{"message Ch 1 \u00B7 CC 6 \u00B7 65", "turned 6 65"}));
}

// A host whose configuration is replaced by the first turn it receives, as a target that
// switches setups would.
class ReconfiguringHost : public RecordingHost {
  public:
    void controllerDidSend(const ControllerEvent& event) override {
        RecordingHost::controllerDidSend(event);
        if (event.as<ControllerEvent::Turned>()) configValue = AppConfig();
    }
};

TEST_F(TwisterDriverTest, EveryMatchingMappingIsFoundEvenWhenAnEventReplacesTheConfiguration) {
    ReconfiguringHost changing;
    auto m = changing.configValue.mapping(9);
    m.encoderCC = 5;
    changing.configValue.setMapping(m);
    driver.setHost(&changing);
    twister.controlChange(1, 5, 1);
    EXPECT_EQ(changing.events(),
              (Lines{"message Ch 1 \u00B7 CC 5 \u00B7 1", "turned 5 1", "turned 9 1"}));
}

TEST(TwisterDriverText, MessageTextNamesChannelKindNumberAndValue) {
    TwisterDriver::TextBuffer buffer;
    EXPECT_EQ(TwisterDriver::describe({MIDIMessage::Kind::controlChange, 0, 5, 70}, buffer),
              "Ch 1 \u00B7 CC 5 \u00B7 70");
    EXPECT_EQ(TwisterDriver::describe({MIDIMessage::Kind::programChange, 15, 127, 0}, buffer),
              "Ch 16 \u00B7 Program Change 127 \u00B7 0");
}

// MARK: Feedback

TEST_F(TwisterDriverTest, RingsGoOutOnTheEncoderChannelAndShiftRingsAlsoOnTheShiftPage) {
    twister.takeReceived();
    driver.ring(mapping(5), 64, true);
    EXPECT_EQ(twister.takeReceivedHex(), "B0 05 40");
    driver.ring(mapping(5), 64, false);
    EXPECT_EQ(twister.takeReceivedHex(), "");
    driver.ring(mapping(256 + 5), 10, true);
    EXPECT_EQ(twister.takeReceivedHex(), "B4 05 0A | B0 05 0A");
    driver.ring(mapping(256 + 5), 10, false);
    EXPECT_EQ(twister.takeReceivedHex(), "B4 05 0A");

    host.configValue.hardwareShiftChannel = 4;  // same as the system channel: no hardware Shift
    EXPECT_FALSE(driver.usesHardwareShift());
    driver.ring(mapping(256 + 5), 10, false);
    EXPECT_EQ(twister.takeReceivedHex(), "");
    driver.ringOnEncoderChannel(mapping(7), 1);
    driver.ringOnShiftChannel(mapping(7), 2);
    EXPECT_EQ(twister.takeReceivedHex(), "B0 07 01 | B3 07 02");
}

TEST_F(TwisterDriverTest, HardwareShiftNeedsItsOwnChannelWithinOneToSixteen) {
    const struct {
        std::int64_t channel;
        bool uses;
    } cases[] = {{5, true},  {16, true}, {0, false}, {17, false},
                 {1, false}, {2, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        host.configValue.hardwareShiftChannel = c.channel;
        EXPECT_EQ(driver.usesHardwareShift(), c.uses);
    }
}

TEST_F(TwisterDriverTest, NumbersAndChannelsAreClampedForTheWire) {
    twister.takeReceived();
    setMapping(5, [](auto& m) {
        m.encoderCC = 200;
        m.pushCC = -4;
    });
    driver.ring(mapping(5), 1, true);
    driver.switchLED(mapping(5), 2);
    EXPECT_EQ(twister.takeReceivedHex(), "B0 7F 01 | B1 00 02");

    host.configValue.encoderChannel = 0;  // below 1: nibble 0
    host.configValue.pushChannel = 18;    // 17 keeps its low four bits
    driver.ring(mapping(6), 1, true);
    driver.switchLED(mapping(6), 2);
    EXPECT_EQ(twister.takeReceivedHex(), "B0 06 01 | B1 06 02");
}

TEST_F(TwisterDriverTest, RingBrightnessIsAThirdOfTheConfiguredBrightnessOnTheAnimationChannel) {
    const struct {
        std::int64_t indicatorBrightness;
        RingBrightness level;
        const char* bytes;
    } cases[] = {
        {127, RingBrightness::dimmed, "B5 05 4B"},  // 75
        {64, RingBrightness::dimmed, "B5 05 46"},   // 4.99 rounds to 5: 70
        {0, RingBrightness::dimmed, "B5 05 41"},    // 65
        {-3, RingBrightness::dimmed, "B5 05 41"},  {500, RingBrightness::dimmed, "B5 05 4B"},
        {127, RingBrightness::dark, "B5 05 41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        host.configValue.indicatorBrightness = c.indicatorBrightness;
        twister.takeReceived();
        driver.setRingBrightness(mapping(5), c.level);
        EXPECT_EQ(twister.takeReceivedHex(), c.bytes);
        driver.setRingBrightness(mapping(5), RingBrightness::normal);
        EXPECT_EQ(twister.takeReceivedHex(), "B5 05 00");
    }
    driver.setRingBrightness(mapping(5), RingBrightness::normal);  // nothing lowered
    EXPECT_EQ(twister.takeReceivedHex(), "");
}

TEST_F(TwisterDriverTest, ARingDimmedAgainRestoresOnlyANumberThatChanged) {
    twister.takeReceived();
    driver.setRingBrightness(mapping(5), RingBrightness::dimmed);
    driver.setRingBrightness(mapping(5), RingBrightness::dimmed);
    EXPECT_EQ(twister.takeReceivedHex(), "B5 05 4B | B5 05 4B");

    setMapping(5, [](auto& m) { m.encoderCC = 9; });
    driver.setRingBrightness(mapping(256 + 5), RingBrightness::dark);  // the same slot
    EXPECT_EQ(twister.takeReceivedHex(), "B5 05 00 | B5 09 41");
    EXPECT_EQ(driver.dimmedRings(), (std::map<int, std::uint8_t>{{5, 9}}));

    driver.resetRingBrightness(mapping(5));
    driver.resetRingBrightness(mapping(5));  // always sent
    EXPECT_EQ(twister.takeReceivedHex(), "B5 09 00 | B5 09 00");
    EXPECT_TRUE(driver.dimmedRings().empty());
}

TEST_F(TwisterDriverTest, SwitchLEDsDimOnTheAnimationChannelAndAColourRestoresThemFirst) {
    twister.takeReceived();
    driver.dimSwitchLED(mapping(256 + 5));
    EXPECT_EQ(twister.takeReceivedHex(), "B2 05 11");
    driver.switchLED(mapping(5), 64);
    EXPECT_EQ(twister.takeReceivedHex(), "B2 05 00 | B1 05 40");
    driver.switchLED(mapping(5), 65);
    EXPECT_EQ(twister.takeReceivedHex(), "B1 05 41");

    driver.dimSwitchLED(mapping(5));
    setMapping(5, [](auto& m) { m.pushCC = 12; });
    driver.dimSwitchLED(mapping(5));
    EXPECT_EQ(twister.takeReceivedHex(), "B2 05 11 | B2 05 00 | B2 0C 11");
    driver.restoreSwitchBrightness(5);
    driver.restoreSwitchBrightness(5);
    driver.restoreSwitchBrightness(-7);
    EXPECT_EQ(twister.takeReceivedHex(), "B2 0C 00");
}

TEST_F(TwisterDriverTest, ABankIsShownByANoteOnThenAControlChangeOnTheSystemChannel) {
    twister.takeReceived();
    driver.selectBank(1);
    EXPECT_EQ(twister.takeReceivedHex(), "93 01 7F | B3 01 7F");
    host.configValue.systemChannel = 16;
    driver.selectBank(3);
    EXPECT_EQ(twister.takeReceivedHex(), "9F 03 7F | BF 03 7F");
}

TEST(TwisterDriverWithoutLink, FeedbackSendsNothingButKeepsWhatWasLowered) {
    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    InMemoryStore defaults;
    MidiEngine engine{midi, scheduler, scheduler, files};
    FakeTwister twister{midi, scheduler};
    ASSERT_FALSE(engine.start());
    TwisterDriver driver{1, {engine, scheduler, scheduler, defaults}};  // never started

    const auto m = AppConfig().mapping(5);
    driver.setRingBrightness(m, RingBrightness::dimmed);
    driver.dimSwitchLED(m);
    driver.ring(m, 3, true);
    driver.selectBank(2);
    EXPECT_EQ(twister.receivedHex(), "");
    EXPECT_EQ(driver.dimmedRings(), (std::map<int, std::uint8_t>{{5, 5}}));
    EXPECT_EQ(driver.dimmedSwitches(), (std::map<int, std::uint8_t>{{5, 5}}));
}

TEST(TwisterDriverWithoutHost, FeedbackUsesTheMainTwistersStoredConfiguration) {
    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    MidiEngine engine{midi, scheduler, scheduler, files};
    FakeTwister twister{midi, scheduler};
    AppConfig stored;
    stored.encoderChannel = 3;
    ConfigurationStorage(defaults, secrets).save(stored, "VeldrinCore.config.v1");

    TwisterDriver driver{2, {engine, scheduler, scheduler, defaults}};  // even for unit 2
    driver.start();
    ASSERT_FALSE(engine.start());
    driver.ring(stored.mapping(5), 7, true);
    EXPECT_EQ(twister.receivedHex(), "B2 05 07");
}

}  // namespace
}  // namespace veldrin::test::twister_driver_tests
