#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeMediaPlayers.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Local/MediaAppVolumeTarget.h"
#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"

namespace veldrin::media_app_volume_target_tests {
namespace {

using test::FakeMediaPlayers;
using test::ManualScheduler;

class MediaAppVolumeTargetTest : public ::testing::Test {
  protected:
    void startTarget(bool running = true) {
        if (running) players.running.insert("rhythmbox");
        target = std::make_unique<MediaAppVolumeTarget>(
            MediaAppVolumeTarget::App::music, "rhythmbox", scheduler, scheduler, players, runner);
        target->onExternalChange = [this](double level) { levels.push_back(level); };
        target->onIndicatorChange = [this](bool on) { leds.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> status) {
            statuses.push_back(status.value_or(TargetStatus{"<none>"}));
        };
        target->start();
    }
    // Started with a first read of 40 % while paused answered, and the calls cleared.
    void startKnown() {
        startTarget();
        players.answerRead("40|Paused");
        clear();
    }
    void clear() {
        levels.clear();
        leds.clear();
        statuses.clear();
        players.reads.clear();
        players.sent.clear();
    }
    // Answers every read that is asked for during `seconds` with `text`; gives the times of
    // the reads, relative to the start.
    std::vector<double> pollFor(double seconds, const std::string& text) {
        std::vector<double> times;
        const double start = scheduler.now();
        for (int step = 0; step < static_cast<int>(seconds * 100); ++step) {
            scheduler.advance(0.01);
            while (!players.pendingReads.empty()) {
                times.push_back(std::round((scheduler.now() - start) * 100) / 100);
                players.answerRead(text);
            }
        }
        return times;
    }

    ManualScheduler scheduler;
    FakeMediaPlayers players;
    PlayerCommandRunner runner{players};
    std::unique_ptr<MediaAppVolumeTarget> target;
    std::vector<double> levels;
    std::vector<bool> leds;
    std::vector<TargetStatus> statuses;
};

TEST_F(MediaAppVolumeTargetTest, APlayerThatIsNotRunningIsReportedOnceUntilItAppears) {
    startTarget(false);
    EXPECT_EQ(statuses, std::vector<TargetStatus>{TargetStatus::info("Music is not running")});
    EXPECT_EQ(leds, std::vector<bool>{false});
    scheduler.advance(5);
    EXPECT_EQ(statuses.size(), 1u) << "later polls stay silent";
    EXPECT_TRUE(players.reads.empty());

    target->encoderChanged(0.5);
    target->pushChanged(true);
    EXPECT_TRUE(players.sent.empty()) << "turns are dropped and presses do nothing";
    scheduler.advance(1);

    players.setRunning("rhythmbox", true);
    ASSERT_EQ(players.reads.size(), 1u);
    players.answerRead("57|Playing");
    EXPECT_EQ(levels, std::vector<double>{0.57});
    EXPECT_EQ(leds, (std::vector<bool>{false, true}));
    EXPECT_EQ(statuses.back(), TargetStatus{"<none>"});

    players.setRunning("rhythmbox", false);
    EXPECT_EQ(statuses.back(), TargetStatus::info("Music is not running"));
    EXPECT_EQ(leds.back(), false);
}

TEST_F(MediaAppVolumeTargetTest, PollsFastForThreeSecondsAfterActivityThenSlowly) {
    startKnown();
    const auto times = pollFor(5.5, "40|Paused");
    // Every 0.15 s until 3 s after start; then the slow timer, which starts at 3.0.
    std::vector<double> expected;
    for (int i = 1; i <= 19; ++i) expected.push_back(std::round(i * 15.0) / 100);
    expected.push_back(4.0);
    expected.push_back(5.0);
    EXPECT_EQ(times, expected);

    // A volume changed in the player itself moves the ring and speeds polling up again.
    pollFor(0.6, "70|Paused");
    EXPECT_EQ(levels, std::vector<double>{0.7});
    EXPECT_GE(pollFor(0.5, "70|Paused").size(), 3u);
}

TEST_F(MediaAppVolumeTargetTest, FastTurnsWriteTheFirstValueAtOnceAndThenOnlyTheNewest) {
    startKnown();
    target->encoderChanged(0.10);
    target->encoderChanged(0.11);
    target->encoderChanged(0.12);
    EXPECT_EQ(players.sent, std::vector<std::string>{"rhythmbox volume 10"});
    players.finishCommand();
    EXPECT_EQ(players.sent,
              (std::vector<std::string>{"rhythmbox volume 10", "rhythmbox volume 12"}));
    players.finishCommand();
    EXPECT_EQ(players.sent.size(), 2u);
}

TEST_F(MediaAppVolumeTargetTest, AWriteHoldsPollsOffAndTheEchoOfATurnIsIgnored) {
    startKnown();
    target->encoderChanged(0.5);
    scheduler.advance(0.3);
    EXPECT_TRUE(players.reads.empty()) << "no poll while a write runs";
    players.finishCommand();
    scheduler.advance(0.15);
    ASSERT_EQ(players.reads.size(), 1u);
    players.answerRead("48|Paused");  // 0.45 s after the turn: an echo
    EXPECT_TRUE(levels.empty());
    scheduler.advance(0.15);
    players.answerRead("50|Paused");  // equal to what was written
    EXPECT_TRUE(levels.empty());
    scheduler.advance(0.15);
    players.answerRead("52|Paused");
    EXPECT_EQ(levels, std::vector<double>{0.52});
}

TEST_F(MediaAppVolumeTargetTest, APressLightsAtOnceAndStaleStatesWithinTheWindowAreIgnored) {
    startKnown();
    target->pushChanged(true);
    EXPECT_EQ(leds, std::vector<bool>{true});
    EXPECT_EQ(players.sent, std::vector<std::string>{"rhythmbox playpause"});
    players.playbackChanged("rhythmbox", std::string("Paused"));
    scheduler.advance(0.15);
    players.answerRead("40|Paused");
    EXPECT_EQ(leds, std::vector<bool>{true}) << "within 0.6 s of the press";
    scheduler.advance(0.6);
    players.answerRead("40|Paused");
    EXPECT_EQ(leds, (std::vector<bool>{true, false}));
}

TEST_F(MediaAppVolumeTargetTest, PlayStateTextsAndReplyForms) {
    struct Case {
        const char* name;
        const char* reply;  // none: a playback notice
        std::optional<std::string> notice;
        std::vector<bool> leds;
        std::vector<double> levels;
    };
    const std::vector<Case> cases{
        {"playing", "40|Playing", std::nullopt, {true}, {}},
        {"a four-letter code", "40|kPSP", std::nullopt, {true}, {}},
        {"lower-case last letter", "40|kPSp", std::nullopt, {}, {}},
        {"notice in capitals", nullptr, "PLAYING", {true}, {}},
        {"notice without a state", nullptr, std::nullopt, {}, {}},
        {"empty volume piece", "|Playing", std::nullopt, {}, {}},
        {"not a number", "loud|Playing", std::nullopt, {true}, {}},
        {"a fraction rounds", "57.5|Paused", std::nullopt, {}, {0.58}},
        {"volume only", "33", std::nullopt, {}, {0.33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startKnown();
        scheduler.advance(0.15);
        if (c.reply) {
            players.answerRead(c.reply);
        } else {
            players.playbackChanged("rhythmbox", c.notice);
        }
        EXPECT_EQ(leds, c.leds);
        EXPECT_EQ(levels, c.levels);
        players.pendingReads.clear();
    }
}

TEST_F(MediaAppVolumeTargetTest, ErrorsShowTheirTextAndPausePolls) {
    struct Case {
        const char* name;
        PlayerCommandError error;
        TargetStatus status;
        double pause;
    };
    const std::vector<Case> cases{
        {"refused access",
         {PlayerCommandError::kAccessDenied, "denied"},
         TargetStatus::error("Access to Music was refused on the session bus — check its D-Bus "
                             "policy"),
         5.0},
        {"other", {-2, "No reply"}, TargetStatus::error("Music: No reply (-2)"), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startKnown();
        scheduler.advance(0.15);
        players.answerRead(PlayerCommandResult{std::nullopt, c.error});
        EXPECT_EQ(statuses, std::vector<TargetStatus>{c.status});
        const double failed = scheduler.now();
        while (players.pendingReads.empty()) scheduler.advance(0.01);
        EXPECT_GE(scheduler.now() - failed, c.pause);
        EXPECT_LT(scheduler.now() - failed, c.pause + 1.0);
        players.answerRead("40|Paused");
        EXPECT_EQ(statuses.back(), TargetStatus{"<none>"}) << "a good poll clears the status";
    }
}

TEST_F(MediaAppVolumeTargetTest, APlayerThatQuitDuringAReadReportsNothing) {
    startKnown();
    scheduler.advance(0.15);
    players.answerRead(PlayerCommandResult::failure(PlayerCommandError::kNotRunning, "gone"));
    EXPECT_TRUE(statuses.empty());
}

TEST_F(MediaAppVolumeTargetTest, AfterStopNoTimerFiresAndNoNoticeArrivesButAWriteCompletes) {
    startKnown();
    target->encoderChanged(0.3);
    target->stop();
    scheduler.advance(5);
    players.playbackChanged("rhythmbox", std::string("Playing"));
    players.setRunning("rhythmbox", false);
    EXPECT_TRUE(players.reads.empty());
    EXPECT_TRUE(leds.empty());
    EXPECT_TRUE(statuses.empty());
    players.finishCommand();
    EXPECT_EQ(players.sent, std::vector<std::string>{"rhythmbox volume 30"});
}

}  // namespace
}  // namespace veldrin::media_app_volume_target_tests
