#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeMprisPlayer.h"
#include "Platform/MprisMediaPlayers.h"
#include "Platform/PulseAudioClient.h"
#include "PrivateDBus.h"
#include "PrivatePulseAudio.h"
#include "SpinEventLoop.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Local/MediaAppVolumeTarget.h"
#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"

namespace veldrin::test {
namespace {

// A player and the adapter on two connections of one private bus.
class MprisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        player = std::make_unique<FakeMprisPlayer>(bus.connect("mpris-player"));
        players = std::make_unique<MprisMediaPlayers>(bus.connect("mpris-app"), sound.get(),
                                                      streamPlayers);
        runner = std::make_unique<PlayerCommandRunner>(*players);
        running = players->runningChanged.connect([this](const std::string& p, bool isRunning) {
            events.push_back(p + (isRunning ? " appeared" : " left"));
        });
        playback = players->playbackChanged.connect(
            [this](const std::string& p, const std::optional<std::string>& state) {
                events.push_back(p + " " + state.value_or("<changed>"));
            });
    }
    void TearDown() override {
        runner.reset();
        players.reset();
        player.reset();
        QDBusConnection::disconnectFromBus("mpris-player");
        QDBusConnection::disconnectFromBus("mpris-app");
    }
    PlayerCommandResult read() {
        std::optional<PlayerCommandResult> result;
        players->readVolumeAndState("testplayer", [&](PlayerCommandResult r) { result = r; });
        EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
        return result.value_or(PlayerCommandResult::failure(0, "no answer"));
    }
    PlayerCommandResult run(const std::string& text) {
        std::optional<PlayerCommandResult> result;
        runner->run(text, [&](PlayerCommandResult r) { result = r; });
        EXPECT_TRUE(spinUntil([&] { return result.has_value(); }));
        return result.value_or(PlayerCommandResult::failure(0, "no answer"));
    }
    bool sawEvent(const std::string& event) {
        return spinUntil(
            [&] { return std::find(events.begin(), events.end(), event) != events.end(); });
    }

    PrivateDBus bus;
    ManualScheduler soundRetries;
    std::unique_ptr<PulseAudioClient> sound;
    std::map<std::string, std::string> streamPlayers;
    std::unique_ptr<FakeMprisPlayer> player;
    std::unique_ptr<MprisMediaPlayers> players;
    std::unique_ptr<PlayerCommandRunner> runner;
    std::vector<std::string> events;
    Connection running;
    Connection playback;
};

TEST_F(MprisTest, ReadsCommandsAndAnnouncementsReachAPlayerAndItsComingAndGoingIsSeen) {
    EXPECT_FALSE(players->isRunning("testplayer"));
    ASSERT_TRUE(player->appear("testplayer"));
    ASSERT_TRUE(sawEvent("testplayer appeared"));
    EXPECT_TRUE(players->isRunning("testplayer"));

    EXPECT_EQ(read().text, "40|Paused");
    EXPECT_TRUE(run("testplayer volume 57").ok());
    EXPECT_DOUBLE_EQ(player->volume, 0.57);
    EXPECT_EQ(read().text, "57|Paused");
    EXPECT_TRUE(run("testplayer playpause").ok());
    ASSERT_TRUE(sawEvent("testplayer Playing"));
    player->announce({{"Metadata", QVariantMap{}}});
    ASSERT_TRUE(sawEvent("testplayer <changed>"));

    player->leave("testplayer");
    ASSERT_TRUE(sawEvent("testplayer left"));
    EXPECT_FALSE(players->isRunning("testplayer"));
    EXPECT_EQ(read().error->code, PlayerCommandError::kNotRunning);
    EXPECT_TRUE(run("testplayer volume 10").ok()) << "a player that is gone is left alone";
    EXPECT_EQ(player->volumeWrites, 1);
}

TEST_F(MprisTest, RefusalsAndOtherErrorsComeBackAsPlayerErrors) {
    ASSERT_TRUE(player->appear("testplayer"));
    struct Case {
        const char* name;
        const char* message;
        PlayerCommandError expected;
    };
    const std::vector<Case> cases{
        {"org.freedesktop.DBus.Error.AccessDenied",
         "Rejected send message",
         {PlayerCommandError::kAccessDenied, "Rejected send message"}},
        {"org.example.Player.Broken", "It broke", {PlayerCommandError::kUnknown, "It broke"}},
    };
    for (const auto& c : cases) {
        player->refuseWith = c.name;
        player->refusal = c.message;
        EXPECT_EQ(read().error, c.expected) << c.name;
    }
    std::optional<PlayerCommandResult> result;
    players->readVolumeAndState("no/such", [&](PlayerCommandResult r) { result = r; });
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->error->code, PlayerCommandError::kNotRunning) << "not a bus name";
}

// Passes reads on to the adapter and counts those asked for and those answered.
class CountingPlayers : public MediaPlayers {
  public:
    explicit CountingPlayers(MediaPlayers& players) : players_(players) {}
    bool isRunning(const std::string& player) const override { return players_.isRunning(player); }
    void readVolumeAndState(const std::string& player,
                            std::function<void(PlayerCommandResult)> done) override {
        ++asked;
        players_.readVolumeAndState(player, [this, done](PlayerCommandResult result) {
            ++answered;
            done(std::move(result));
        });
    }
    std::shared_ptr<const Prepared> prepare(const std::string& text) override {
        return players_.prepare(text);
    }
    void execute(const Prepared& command, std::function<void(PlayerCommandResult)> done) override {
        players_.execute(command, std::move(done));
    }
    int asked = 0;
    int answered = 0;

  private:
    MediaPlayers& players_;
};

// The target against the player on the bus, its timers in virtual time.
TEST_F(MprisTest, TheTargetPollsTurnsPressesAndBacksOffOverTheBus) {
    ASSERT_TRUE(player->appear("testplayer"));
    ManualScheduler scheduler;
    CountingPlayers counting(*players);
    MediaAppVolumeTarget target(MediaAppVolumeTarget::App::music, "testplayer", scheduler,
                                scheduler, counting, *runner);
    std::vector<double> levels;
    std::vector<bool> leds;
    std::vector<std::optional<TargetStatus>> statuses;
    target.onExternalChange = [&](double level) { levels.push_back(level); };
    target.onIndicatorChange = [&](bool on) { leds.push_back(on); };
    target.onStatusChange = [&](std::optional<TargetStatus> status) { statuses.push_back(status); };
    // Moves virtual time on and lets every read it starts be answered; gives the reads made.
    auto advance = [&](double seconds) {
        const int before = counting.asked;
        for (int step = 0; step < static_cast<int>(seconds / 0.05 + 0.5); ++step) {
            scheduler.advance(0.05);
            EXPECT_TRUE(spinUntil([&] { return counting.answered == counting.asked; }));
        }
        return counting.asked - before;
    };
    target.start();
    ASSERT_TRUE(spinUntil([&] { return !levels.empty(); }));
    EXPECT_EQ(levels, std::vector<double>{0.4});
    EXPECT_EQ(leds, std::vector<bool>{false});

    EXPECT_EQ(advance(2.9), 19) << "fast: every 0.15 s for 3 s";
    EXPECT_EQ(advance(2.1), 2) << "then slow: every 1.0 s";

    player->volume = 0.8;  // changed in the player
    advance(1.0);
    EXPECT_EQ(levels.back(), 0.8);

    target.encoderChanged(0.25);
    ASSERT_TRUE(spinUntil([&] { return player->volume == 0.25; }));
    target.pushChanged(true);
    EXPECT_EQ(leds.back(), true);
    ASSERT_TRUE(spinUntil([&] { return player->status == "Playing"; }));
    advance(1.0);
    EXPECT_EQ(leds.back(), true);

    player->refuseWith = "org.freedesktop.DBus.Error.AccessDenied";
    player->refusal = "Rejected";
    for (int i = 0; i < 100 && !statuses.back().has_value(); ++i) advance(0.05);
    ASSERT_TRUE(statuses.back().has_value()) << "the next read fails";
    EXPECT_EQ(statuses.back()->text,
              "Access to Music was refused on the session bus — check its D-Bus policy");
    player->refuseWith.clear();
    EXPECT_EQ(advance(4.9), 0) << "no read for 5 s after a refusal";
    EXPECT_GE(advance(1.2), 1);
    EXPECT_EQ(statuses.back(), std::nullopt) << "a good read clears the status";
    target.stop();
}

// A player whose client ignores MPRIS volume is turned through its playback stream.
TEST_F(MprisTest, APlayerDrivenThroughItsStreamHasItsStreamsVolumeReadAndSet) {
    PrivatePulseAudio daemon;
    if (!daemon.isRunning()) GTEST_SKIP() << daemon.problem();
    sound = std::make_unique<PulseAudioClient>(soundRetries, daemon.server());
    streamPlayers = {{"testplayer", "VeldrinPlatformTests"}};
    TearDown();
    SetUp();
    ASSERT_TRUE(player->appear("testplayer"));
    EXPECT_EQ(read().text, "|Paused") << "no stream: no volume";
    Tone tone(daemon.server(), "alpha", 0.1f);
    ASSERT_TRUE(tone.isPlaying());
    ASSERT_TRUE(daemon.restartTiming("alpha"));
    EXPECT_EQ(read().text, "100|Paused");
    EXPECT_TRUE(run("testplayer volume 30").ok());
    EXPECT_EQ(read().text, "30|Paused");
    EXPECT_EQ(player->volumeWrites, 0);
    EXPECT_DOUBLE_EQ(player->volume, 0.4);
}

}  // namespace
}  // namespace veldrin::test
