#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeTwister.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingHost.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterSysEx.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::twister_settings_reader_tests {
namespace {

using Lines = std::vector<std::string>;
using Bytes = FakeTwister::Bytes;

const std::string kGlobalRequest = "F0 00 01 79 02 00 F7";

std::string knobRequest(int slot) {
    return FakeTwister::hex(
        {0xF0, 0x00, 0x01, 0x79, 0x04, 0x01, static_cast<std::uint8_t>(slot + 1), 0xF7});
}

// The settings read of a started Twister driver, in virtual time, against a fake Twister
// that answers as each test sets it up.
class TwisterSettingsReadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.setHost(&host);
        driver.start();
        ASSERT_FALSE(engine.start());
        host.takeEvents();
        twister.takeReceived();
    }

    // The SysEx requests the Twister has received since the last call, as hex.
    std::vector<std::string> takeRequests() {
        std::vector<std::string> requests;
        for (const auto& message : twister.takeReceived()) {
            if (message.front() == 0xF0) requests.push_back(FakeTwister::hex(message));
        }
        return requests;
    }

    static TwisterSettings::Knob factoryKnob(int slot) {
        TwisterSysEx::ParameterTable table;
        for (const auto& [id, value] : FakeTwister::factoryKnob(slot)) table[id] = value;
        return *TwisterSysEx::knob(table);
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

TEST_F(TwisterSettingsReadTest,
       APromptTwisterIsReadInTwoRoundsWithRequestsFifteenMillisecondsApart) {
    twister.answersGlobal = twister.answersKnobs = true;
    driver.readSettings();
    EXPECT_EQ(host.takeEvents(), Lines{"settingsReadStarted"});
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{kGlobalRequest, knobRequest(0)}));

    // Both replies arrive at 0.002 s; the round ends 0.6 s later and round 1 asks for knobs
    // 2–64 one by one.
    scheduler.advance(0.601);
    EXPECT_TRUE(takeRequests().empty());
    scheduler.advance(0.001);  // 0.602
    EXPECT_EQ(takeRequests(), std::vector<std::string>{knobRequest(1)});
    scheduler.advance(0.015 * 9);
    const auto nextNine = takeRequests();
    ASSERT_EQ(nextNine.size(), 9u);
    EXPECT_EQ(nextNine.back(), knobRequest(10));

    // The last request goes out at 0.602 + 62 × 0.015 = 1.532 s, its reply comes at 1.534 s,
    // and the read ends 0.6 s after that.
    scheduler.advance(1.5339 - scheduler.now());
    EXPECT_EQ(takeRequests().size(), 53u);
    scheduler.advance(2.1339 - scheduler.now());
    EXPECT_TRUE(driver.settingsReader().isReading());
    EXPECT_TRUE(host.events().empty());
    scheduler.advance(0.0002);
    EXPECT_EQ(host.takeEvents(), Lines{"settingsRead missing 0"});
    EXPECT_FALSE(driver.settingsReader().isReading());

    ASSERT_NE(host.lastSettings, nullptr);
    const TwisterSettings& settings = *host.lastSettings;
    EXPECT_EQ(settings.global.systemChannel, 4);
    EXPECT_EQ(settings.global.ringAnimationChannel, 6);
    ASSERT_EQ(settings.knobs.size(), 64u);
    for (int slot = 0; slot < 64; ++slot) EXPECT_EQ(settings.knobs[slot], factoryKnob(slot));
    EXPECT_DOUBLE_EQ(settings.readAt, 800000000.0 + 2.134);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(TwisterSettingsReadTest, ASilentTwisterFailsAfterTheFirstRoundWithoutRetrying) {
    driver.readSettings();
    scheduler.advance(0.599);
    EXPECT_EQ(host.takeEvents(), Lines{"settingsReadStarted"});
    scheduler.advance(0.001);
    EXPECT_EQ(host.takeEvents(), Lines{"settingsReadFailed The Twister didn't answer."});
    scheduler.advance(10);
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{kGlobalRequest, knobRequest(0)}));
    EXPECT_TRUE(host.events().empty());

    driver.readSettings();  // a new read may start at once
    EXPECT_EQ(host.takeEvents(), Lines{"settingsReadStarted"});
}

TEST_F(TwisterSettingsReadTest, ATwisterAnsweringOnlyItsGlobalSettingsIsAskedForEveryKnobTwice) {
    twister.answersGlobal = true;
    driver.readSettings();
    scheduler.advance(10);
    EXPECT_EQ(host.takeEvents(), (Lines{"settingsReadStarted", "settingsRead missing 64"}));
    const auto requests = takeRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), kGlobalRequest), 1);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), knobRequest(0)), 3);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), knobRequest(63)), 2);
    EXPECT_EQ(requests.size(), 1u + 1 + 64 + 64);

    ASSERT_NE(host.lastSettings, nullptr);
    EXPECT_EQ(host.lastSettings->global.switchAnimationChannel, 3);
    EXPECT_TRUE(std::none_of(host.lastSettings->knobs.begin(), host.lastSettings->knobs.end(),
                             [](const auto& knob) { return knob.has_value(); }));
}

TEST_F(TwisterSettingsReadTest, KnobsAnsweringWithoutGlobalSettingsGetAnEmptyGlobalRecord) {
    twister.answersKnobs = true;
    driver.readSettings();
    scheduler.advance(10);
    EXPECT_EQ(host.takeEvents(), (Lines{"settingsReadStarted", "settingsRead missing 0"}));
    const auto requests = takeRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), kGlobalRequest), 3);
    ASSERT_NE(host.lastSettings, nullptr);
    EXPECT_EQ(host.lastSettings->global, TwisterSettings::Global{});
}

TEST_F(TwisterSettingsReadTest, AKnobWhoseSecondPartIsLostCountsAsMissingAndKeepsItsFirstPart) {
    twister.answersGlobal = twister.answersKnobs = true;
    twister.splitKnobs = {0, 4, 5};
    twister.lostSecondParts = {5};
    driver.readSettings();
    scheduler.advance(10);
    EXPECT_EQ(host.takeEvents(), (Lines{"settingsReadStarted", "settingsRead missing 1"}));
    const auto requests = takeRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), knobRequest(5)), 2);  // rounds 1, 2
    ASSERT_NE(host.lastSettings, nullptr);
    EXPECT_EQ(host.lastSettings->knobs[0], factoryKnob(0));
    EXPECT_EQ(host.lastSettings->knobs[4], factoryKnob(4));
    EXPECT_FALSE(host.lastSettings->knobs[5]);
    const auto& parts = driver.settingsReader().readingParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts.contains(5));
}

TEST_F(TwisterSettingsReadTest, GlobalRepliesOutsideAReadLeadToOneReadAfterTheLastOfThem) {
    const Bytes globalReply{0x00, 0x01, 0x79, 0x02, 0x01, 0x00, 0x04};
    const Bytes knobReply{0x00, 0x01, 0x79, 0x04, 0x00, 0x01, 0x01, 0x01, 0x00};
    twister.sysEx(knobReply);  // ignored outside a read
    twister.sysEx(globalReply);
    scheduler.advance(2.0);
    twister.sysEx(globalReply);
    scheduler.advance(2.999);
    EXPECT_TRUE(host.events().empty());
    scheduler.advance(0.001);
    EXPECT_EQ(host.takeEvents(), Lines{"settingsReadStarted"});
    scheduler.advance(10);
    EXPECT_EQ(host.takeEvents(), Lines{"settingsReadFailed The Twister didn't answer."});
}

TEST_F(TwisterSettingsReadTest, AReadStartsOnlyOnAConnectedLinkAndNeverTwiceAtOnce) {
    driver.readSettings();
    driver.readSettings();
    EXPECT_EQ(host.takeEvents(), Lines{"settingsReadStarted"});
    EXPECT_EQ(takeRequests().size(), 2u);
    scheduler.advance(1);
    host.takeEvents();

    midi.unplug(twister.device());
    midi.notify();
    scheduler.runDue();
    host.takeEvents();
    driver.readSettings();
    EXPECT_TRUE(host.events().empty());

    FakeMidiSystem otherMidi;
    MidiEngine otherEngine{otherMidi, scheduler, scheduler, files};
    TwisterDriver unstarted{1, {otherEngine, scheduler, scheduler, defaults}};
    unstarted.setHost(&host);
    unstarted.readSettings();  // no link at all
    EXPECT_TRUE(host.events().empty());
}

TEST_F(TwisterSettingsReadTest, ADisconnectionDuringAReadFinishesWithWhatArrived) {
    twister.answersGlobal = twister.answersKnobs = true;
    driver.readSettings();
    scheduler.advance(0.1);
    midi.unplug(twister.device());
    midi.notify();
    scheduler.advance(10);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"settingsReadStarted", "disconnected", "settingsRead missing 63"}));
}

// MARK: Problems

class TwisterProblemsTest : public TwisterSettingsReadTest {
  protected:
    TwisterSettings allFactoryKnobs() const {
        TwisterSettings settings;
        settings.global.ringAnimationChannel = 6;
        settings.global.switchAnimationChannel = 3;
        for (int slot = 0; slot < 64; ++slot) settings.knobs.push_back(factoryKnob(slot));
        return settings;
    }
    void assign(int id, TargetKind kind, bool locked = false) {
        auto m = host.configValue.mapping(id);
        m.kind = kind;
        m.isLocked = locked;
        host.configValue.setMapping(m);
    }
};

TEST_F(TwisterProblemsTest, KnobsAreJudgedOnlyWhenEitherLayerHasAnUnlockedTarget) {
    auto settings = allFactoryKnobs();
    settings.knobs[5]->encoderType = TwisterEncoderType(TwisterEncoderType::Plain::note);
    EXPECT_TRUE(driver.problems(settings).empty());  // both layers unassigned

    const Lines noteProblem{"5: Sends Note when turned; Veldrin needs CC."};
    auto texts = [&] {
        Lines lines;
        for (const auto& p : driver.problems(settings)) {
            lines.push_back((p.slot ? std::to_string(*p.slot) + ": " : "") + p.text);
        }
        return lines;
    };
    assign(5, TargetKind::obs);
    EXPECT_EQ(texts(), noteProblem);
    assign(5, TargetKind::obs, true);
    EXPECT_TRUE(texts().empty());
    assign(256 + 5, TargetKind::command);
    EXPECT_EQ(texts(), noteProblem);
}

TEST_F(TwisterProblemsTest, TheFourProblemsComeInTheirOrder) {
    auto settings = allFactoryKnobs();
    assign(3, TargetKind::obs);
    assign(9, TargetKind::obs);
    settings.knobs[9]->encoderType = TwisterEncoderType::unknown(9);
    settings.knobs[9]->switchAction = TwisterSwitchAction(TwisterSwitchAction::Plain::fineAdjust);
    settings.knobs[3]->switchAction = TwisterSwitchAction(TwisterSwitchAction::Plain::shiftHold);
    settings.knobs[40]->encoderChannel = 2;  // unassigned knobs count for the channel check
    settings.knobs[41].reset();
    settings.global.ringAnimationChannel = 5;
    settings.global.switchAnimationChannel = 1;
    host.configValue.encoderChannel = 7;

    const std::vector<TwisterProblem> expected{
        {3, "Its push is set to Encoder Shift Hold, so presses don't reach Veldrin."},
        {9, "Sends Unknown (9) when turned; Veldrin needs CC."},
        {9, "Its push is set to Encoder Fine Adjust, so presses don't reach Veldrin."},
        {std::nullopt, "Knobs turn on different MIDI channels; Veldrin listens on channel 7 only."},
        {std::nullopt,
         "Ring animations are on channel 5; Veldrin sends them on channel 6, so "
         "blinking and dimming won't work."},
        {std::nullopt,
         "Switch LED animations are on channel 1; Veldrin sends them on channel 3, "
         "so blinking and dimming won't work."},
    };
    EXPECT_EQ(driver.problems(settings), expected);
}

TEST_F(TwisterProblemsTest, OneChannelForAllKnobsAndAbsentAnimationChannelsAreFine) {
    auto settings = allFactoryKnobs();
    for (auto& knob : settings.knobs) knob->encoderChannel = 3;  // not the engine's channel 1
    settings.global = TwisterSettings::Global{};
    EXPECT_TRUE(driver.problems(settings).empty());
}

}  // namespace
}  // namespace veldrin::test::twister_settings_reader_tests
