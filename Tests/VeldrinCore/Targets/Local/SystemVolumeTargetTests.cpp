#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeOutputVolume.h"
#include "VeldrinCore/Targets/Local/SystemVolumeTarget.h"

namespace veldrin::system_volume_target_tests {
namespace {

using test::FakeOutputVolume;

class SystemVolumeTargetTest : public ::testing::Test {
  protected:
    SystemVolumeTargetTest() {
        sound.devices.push_back({{"speakers", "Speakers", true, true}, 0.4, false});
        sound.devices.push_back({{"headphones", "Headphones", true, true}, 0.8, true});
        sound.defaultID = "speakers";
    }
    void startTarget() {
        target = std::make_unique<SystemVolumeTarget>(sound);
        target->onExternalChange = [this](double level) { levels.push_back(level); };
        target->onIndicatorChange = [this](bool on) { leds.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> status) {
            statuses.push_back(status.value_or(TargetStatus{"<none>"}));
        };
        target->start();
    }
    // Starts attached to a muted device with its first read answered.
    void startMuted() {
        sound.devices[0].muted = true;
        startTarget();
        sound.answerAll();
        sound.calls.clear();
        leds.clear();
        levels.clear();
    }

    FakeOutputVolume sound;
    std::unique_ptr<SystemVolumeTarget> target;
    std::vector<double> levels;
    std::vector<bool> leds;
    std::vector<TargetStatus> statuses;
};

TEST_F(SystemVolumeTargetTest, StartAttachesToTheDefaultOutputAndShowsItsState) {
    startTarget();
    EXPECT_EQ(statuses, std::vector<TargetStatus>{TargetStatus::info("Speakers")});
    EXPECT_EQ(sound.calls, std::vector<std::string>{"read speakers"});
    sound.answerAll();
    EXPECT_EQ(levels, std::vector<double>{0.4});
    EXPECT_EQ(leds, std::vector<bool>{false});
}

TEST_F(SystemVolumeTargetTest, AttachingReportsWhatIsWrongWithTheDefaultOutput) {
    struct Case {
        const char* name;
        std::optional<FakeOutputVolume::FakeDevice> device;
        TargetStatus expected;
    };
    const std::vector<Case> cases{
        {"no default output", std::nullopt, TargetStatus::error("No default output device")},
        {"no software volume", FakeOutputVolume::FakeDevice{{"hdmi", "HDMI", false, true}},
         TargetStatus::error("HDMI has no software volume")},
        {"no software volume, no name",
         FakeOutputVolume::FakeDevice{{"hdmi", std::nullopt, false, true}},
         TargetStatus::error("Output device has no software volume")},
        {"attached, no name", FakeOutputVolume::FakeDevice{{"hdmi", std::nullopt, true, true}},
         TargetStatus::info("Default output")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sound.devices.clear();
        sound.calls.clear();
        statuses.clear();
        if (c.device) sound.devices.push_back(*c.device);
        sound.defaultID = "hdmi";
        startTarget();
        EXPECT_EQ(statuses, std::vector<TargetStatus>{c.expected});
        sound.answerAll();
        target->encoderChanged(0.3);
        target->recall(0.2, true);
        sound.answerAll();
        const bool attached = !c.expected.isError;
        EXPECT_EQ(sound.calls.size(), attached ? 3u : 0u) << "turns and recalls are ignored";
        target->stop();
    }
}

TEST_F(SystemVolumeTargetTest, TurningAMutedOutputUpUnmutesInTheSameWriteButZeroKeepsTheMute) {
    startMuted();
    target->encoderChanged(0);
    sound.answerAll();
    EXPECT_EQ(sound.calls, std::vector<std::string>{"write speakers volume=0"});
    EXPECT_TRUE(leds.empty());
    EXPECT_TRUE(sound.devices[0].muted);

    sound.calls.clear();
    target->encoderChanged(0.25);
    EXPECT_EQ(leds, std::vector<bool>{false}) << "the LED goes off at once";
    sound.answerAll();
    EXPECT_EQ(sound.calls, std::vector<std::string>{"write speakers mute=0 volume=0.25"});
    EXPECT_FALSE(sound.devices[0].muted);
}

TEST_F(SystemVolumeTargetTest, TurnsArrivingDuringAWriteCollapseIntoOneWriteOfTheNewest) {
    startMuted();
    target->encoderChanged(0.1);
    for (int i = 1; i <= 50; ++i) target->encoderChanged(0.1 + i / 100.0);
    sound.answerAll();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"write speakers mute=0 volume=0.1",
                                                     "write speakers volume=0.6"}));
    EXPECT_FLOAT_EQ(static_cast<float>(sound.devices[0].volume), 0.6f);
}

TEST_F(SystemVolumeTargetTest, PressTogglesAKnownMuteAndDoesNothingWithoutOne) {
    startMuted();
    target->pushChanged(true);
    target->pushChanged(false);
    sound.answerAll();
    EXPECT_EQ(leds, std::vector<bool>{false});
    EXPECT_EQ(sound.calls, std::vector<std::string>{"write speakers mute=0"});

    sound.devices[1].device.hasMute = false;
    sound.defaultID = "headphones";
    sound.defaultOutputChanged();
    sound.answerAll();
    sound.calls.clear();
    leds.clear();
    target->pushChanged(true);
    sound.answerAll();
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_TRUE(leds.empty());
}

// A press while no output is attached would otherwise flip the remembered mute and the LED
// without anything being written.
TEST_F(SystemVolumeTargetTest, APressWithoutAnOutputDeviceChangesNothing) {
    startMuted();
    sound.defaultID = "unplugged";
    sound.defaultOutputChanged();
    sound.answerAll();
    sound.calls.clear();
    leds.clear();
    target->pushChanged(true);
    target->pushChanged(false);
    sound.answerAll();
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_TRUE(leds.empty());

    sound.defaultID = "speakers";  // back: it is still muted, and a press unmutes it
    sound.defaultOutputChanged();
    sound.answerAll();
    leds.clear();
    target->pushChanged(true);
    EXPECT_EQ(leds, std::vector<bool>{false});
}

TEST_F(SystemVolumeTargetTest, ADefaultOutputChangeMovesTheTargetAndDropsWhatWasMeantForTheOld) {
    startMuted();
    target->encoderChanged(0.1);  // in flight
    target->encoderChanged(0.2);  // queued for the speakers
    sound.outputChanged("speakers");
    sound.defaultID = "headphones";
    sound.defaultOutputChanged();
    EXPECT_EQ(statuses.back(), TargetStatus::info("Headphones"));
    sound.answerAll();
    EXPECT_EQ(sound.calls,
              (std::vector<std::string>{"write speakers mute=0 volume=0.1", "read headphones"}));
    EXPECT_EQ(levels, std::vector<double>{0.8});
    EXPECT_EQ(leds, (std::vector<bool>{false, true}));
}

TEST_F(SystemVolumeTargetTest, AReadAnsweredAfterTheDeviceChangedIsIgnored) {
    startTarget();  // the first read of the speakers waits
    sound.defaultID = "headphones";
    sound.defaultOutputChanged();
    sound.answerNext();
    EXPECT_TRUE(levels.empty());
    sound.answerAll();
    EXPECT_EQ(levels, std::vector<double>{0.8});
}

TEST_F(SystemVolumeTargetTest, ChangesMadeElsewhereMoveTheRing) {
    startMuted();
    sound.devices[0].volume = 0.9;
    sound.devices[0].muted = false;
    sound.outputChanged("headphones");  // another device: nothing to read
    sound.outputChanged("speakers");
    sound.answerAll();
    EXPECT_EQ(sound.calls, std::vector<std::string>{"read speakers"});
    EXPECT_EQ(levels, std::vector<double>{0.9});
    EXPECT_EQ(leds, std::vector<bool>{false});
}

TEST_F(SystemVolumeTargetTest, ARefusedVolumeWriteIsAnErrorStatus) {
    startMuted();
    sound.devices[0].refuseVolumeWith = -5;
    target->encoderChanged(0);
    sound.answerAll();
    EXPECT_EQ(statuses.back(), TargetStatus::error("Output device rejected volume change (-5)"));
}

TEST_F(SystemVolumeTargetTest, RecallWritesTheLevelWithoutUnmutingAndOnMeansMuted) {
    startMuted();
    target->recall(0.7, std::nullopt);
    sound.answerAll();
    EXPECT_EQ(sound.calls, std::vector<std::string>{"write speakers volume=0.7"});
    sound.calls.clear();
    target->recall(std::nullopt, true);  // already muted
    target->recall(std::nullopt, false);
    sound.answerAll();
    EXPECT_EQ(sound.calls, std::vector<std::string>{"write speakers mute=0"});
    EXPECT_EQ(leds, std::vector<bool>{false});
}

TEST_F(SystemVolumeTargetTest, AfterStopNothingIsWrittenAndChangesAreNotFollowed) {
    startMuted();
    target->stop();
    target->encoderChanged(0.5);
    sound.defaultOutputChanged();
    sound.outputChanged("speakers");
    sound.answerAll();
    EXPECT_TRUE(sound.calls.empty());
}

}  // namespace
}  // namespace veldrin::system_volume_target_tests
