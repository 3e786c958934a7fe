#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/PulseAudioClient.h"
#include "Platform/PulseAudioOutputs.h"
#include "Platform/PulseMeterTaps.h"
#include "Platform/PulseOutputVolume.h"
#include "Platform/QtScheduler.h"
#include "Platform/SystemRandomSource.h"
#include "PrivatePulseAudio.h"
#include "SpinEventLoop.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Local/AppAudioMeter.h"
#include "VeldrinCore/Targets/Local/SystemVolumeTarget.h"

namespace veldrin::test {
namespace {

TEST(PulseAudioOutputs, NullSinksCombinationsAndFiltersCountAsVirtual) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> properties;
        bool isHardware;
        bool isVirtual;
    };
    const std::vector<Case> cases{
        {"sound card", {{"device.class", "sound"}, {"device.api", "alsa"}}, true, false},
        {"Bluetooth headset", {{"device.class", "sound"}, {"device.api", "bluez"}}, false, false},
        {"null sink", {{"device.class", "abstract"}}, false, true},
        {"combined sink", {{"device.class", "filter"}}, false, true},
        {"loopback or remap", {{"device.class", "filter"}}, true, true},
        {"PipeWire virtual node",
         {{"device.class", "sound"}, {"node.virtual", "true"}},
         false,
         true},
        {"no class, hardware", {}, true, false},
        {"no class, not hardware", {}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PulseAudioOutputs::isVirtual(c.properties, c.isHardware), c.isVirtual) << c.name;
    }
}

TEST(PulseMeterTaps, AnApplicationIsFoundByItsIdOrItsProgram) {
    ManualScheduler retries;
    PulseAudioClient nowhere(retries, std::string("unix:/nonexistent/veldrin-tests-pulse"));
    PulseMeterTaps taps(nowhere);
    taps.setAlias("music.desktop", "rhythmbox");
    struct Case {
        const char* prefix;
        std::map<std::string, std::string> properties;
        bool matches;
    };
    const std::vector<Case> cases{
        {"spotify.desktop", {{"application.process.binary", "spotify"}}, true},
        {"spotify.desktop", {{"application.id", "spotify.desktop"}}, true},
        {"org.gnome.Music", {{"application.id", "org.gnome.Music.Player"}}, true},
        {"music.desktop", {{"application.process.binary", "rhythmbox"}}, true},
        {"music.desktop", {{"application.process.binary", "music-player"}}, false},
        {"spotify.desktop", {{"application.process.binary", "firefox"}}, false},
        {"spotify.desktop", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(taps.matches(c.prefix, c.properties), c.matches) << c.prefix;
    }
    EXPECT_TRUE(taps.streams("spotify.desktop").empty()) << "without a server: nothing";
    EXPECT_EQ(taps.record("alpha", std::nullopt), nullptr);
}

class PulseAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!daemon.isRunning()) GTEST_SKIP() << daemon.problem();
        client = std::make_unique<PulseAudioClient>(retries, daemon.server());
        ASSERT_TRUE(client->isConnected()) << client->failure();
    }

    PrivatePulseAudio daemon;
    ManualScheduler retries;  // the client's attempts to connect again, in virtual time
    std::unique_ptr<PulseAudioClient> client;
};

TEST_F(PulseAudioTest, OutputsAreListedNamedAndSwitched) {
    PulseAudioOutputs outputs(*client);
    EXPECT_TRUE(outputs.outputs(false).empty()) << "null sinks are virtual";
    EXPECT_EQ(outputs.outputs(true),
              (std::vector<AudioOutputs::Output>{{"alpha", "Alpha"}, {"beta", "Beta"}}));
    EXPECT_EQ(outputs.currentOutputUID(), "alpha");
    EXPECT_EQ(outputs.setOutput("beta"), "Beta");
    EXPECT_EQ(outputs.currentOutputUID(), "beta");
    EXPECT_EQ(outputs.setOutput("gamma"), std::nullopt);
    EXPECT_EQ(outputs.currentOutputUID(), "beta");
}

TEST_F(PulseAudioTest, SystemVolumeWritesReadsAndFollowsTheDefaultSink) {
    PulseOutputVolume volume(*client);
    SystemVolumeTarget target(volume);
    std::vector<double> levels;
    std::vector<bool> leds;
    std::optional<TargetStatus> status;
    target.onExternalChange = [&](double level) { levels.push_back(level); };
    target.onIndicatorChange = [&](bool on) { leds.push_back(on); };
    target.onStatusChange = [&](std::optional<TargetStatus> s) { status = s; };
    target.start();
    EXPECT_EQ(status, TargetStatus::info("Alpha"));
    ASSERT_TRUE(spinUntil([&] { return !levels.empty(); }));
    EXPECT_DOUBLE_EQ(levels.back(), 1.0);
    EXPECT_EQ(leds, std::vector<bool>{false});

    // A burst of turns becomes two writes (the first value at once, then the newest), ends
    // on the last value, and the ring follows what the server took.
    PulseAudioClient watcher(retries, daemon.server());
    int changes = 0;
    auto counting = watcher.sinkChanged.connect([&](const std::string&) { ++changes; });
    for (int i = 1; i <= 30; ++i) target.encoderChanged(i / 100.0);
    ASSERT_TRUE(spinUntil([&] { return std::fabs(client->sink("alpha")->volume - 0.3) < 0.001; }));
    ASSERT_TRUE(spinUntil([&] { return std::fabs(levels.back() - 0.3) < 0.001; }));
    ASSERT_TRUE(spinUntil([&] { return changes >= 2; }));
    // A stray third change would have reached the watcher before the answers to two more
    // questions: the first comes after the server's event, the second after the watcher's
    // read of the changed sink.
    watcher.sink("alpha");
    watcher.sink("alpha");
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 2);
    counting.disconnect();

    target.pushChanged(true);
    ASSERT_TRUE(spinUntil([&] { return client->sink("alpha")->muted; }));
    // A read already under way when the press came may show the old state for a moment; the
    // read that follows the mute settles it.
    ASSERT_TRUE(spinUntil([&] { return leds.back(); }));
    target.encoderChanged(0.5);  // unmutes in the same write
    ASSERT_TRUE(spinUntil([&] {
        const auto sink = client->sink("alpha");
        return !sink->muted && std::fabs(sink->volume - 0.5) < 0.001;
    }));
    ASSERT_TRUE(spinUntil([&] { return !leds.back(); }));

    // A change made by another client moves the ring.
    PulseAudioClient other(retries, daemon.server());
    other.writeSink("alpha", true, 0.7, [](int) {});
    ASSERT_TRUE(spinUntil([&] { return std::fabs(levels.back() - 0.7) < 0.001 && leds.back(); }));

    // Switching the default sink re-attaches the target to the new one.
    other.writeSink("beta", false, 0.2, [](int) {});
    ASSERT_TRUE(other.setDefaultSink("beta"));
    ASSERT_TRUE(spinUntil([&] { return status == TargetStatus::info("Beta"); }));
    ASSERT_TRUE(spinUntil([&] { return std::fabs(levels.back() - 0.2) < 0.001 && !leds.back(); }));
    target.encoderChanged(0.4);
    ASSERT_TRUE(spinUntil([&] { return std::fabs(client->sink("beta")->volume - 0.4) < 0.001; }));
    EXPECT_NEAR(client->sink("alpha")->volume, 0.7, 0.001);
    target.stop();
}

TEST_F(PulseAudioTest, ATonePlayedIntoASinkIsMeteredWithItsLevelInDecibels) {
    QtScheduler scheduler;
    PulseMeterTaps taps(*client);
    InMemoryStore defaults;
    SystemRandomSource random;
    AppAudioMeter meter(taps, scheduler, scheduler, defaults, random);
    std::map<std::string, std::vector<double>> lefts;
    std::vector<Connection> kept;
    auto keep = [&](const std::string& source) {
        kept.push_back(meter.subscribeMeter(
            source, [&lefts, source](double left, double) { lefts[source].push_back(left); }));
    };
    keep("app:system");
    keep("app:VeldrinPlatform");  // this program's own playback streams
    // Half of full scale is -6 dBFS: (20 log10 0.5 + 60) / 60.
    const double expected = (20 * std::log10(0.5) + 60) / 60;
    auto reached = [&](const std::string& source) {
        const auto& seen = lefts[source];
        return !seen.empty() && std::fabs(seen.back() - expected) < 0.02;
    };
    {
        Tone tone(daemon.server(), "alpha", 0.5f);
        ASSERT_TRUE(tone.isPlaying());
        ASSERT_TRUE(daemon.restartTiming("alpha"));
        ASSERT_TRUE(spinUntil([&] { return reached("app:system"); }, 15000));
        ASSERT_TRUE(spinUntil([&] { return reached("app:VeldrinPlatform"); }, 15000));
    }
    // Once the tone ends the level falls by at most 0.06 a poll.
    const std::size_t ended = lefts["app:system"].size();
    ASSERT_TRUE(spinUntil([&] { return lefts["app:system"].size() >= ended + 6; }));
    const auto& seen = lefts["app:system"];
    for (std::size_t i = ended; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1] - AppAudioMeter::kFallPerPoll - 1e-9) << "poll " << i;
    }
    EXPECT_LT(seen.back(), expected - 0.1);
}

// The sound server restarts on upgrades and logouts. The client connects again after waits
// that double, and the system volume and the meters made before follow it there.
TEST_F(PulseAudioTest, AfterTheServerRestartsTheVolumeAndTheMetersWorkAgain) {
    QtScheduler meterTime;  // the meter polls in real time
    PulseOutputVolume volume(*client);
    SystemVolumeTarget target(volume);
    PulseMeterTaps taps(*client);
    InMemoryStore defaults;
    SystemRandomSource random;
    AppAudioMeter meter(taps, meterTime, meterTime, defaults, random);
    std::vector<bool> connection;
    auto watching = client->connectionChanged.connect([&](bool up) { connection.push_back(up); });
    std::vector<double> levels;
    std::optional<TargetStatus> status;
    target.onExternalChange = [&](double level) { levels.push_back(level); };
    target.onStatusChange = [&](std::optional<TargetStatus> s) { status = s; };
    target.start();
    std::vector<double> lefts;
    Connection metered = meter.subscribeMeter(AppAudioMeter::kSystemSource,
                                              [&](double left, double) { lefts.push_back(left); });
    ASSERT_TRUE(spinUntil([&] { return !levels.empty(); }));

    daemon.stop();
    ASSERT_TRUE(spinUntil([&] { return !connection.empty(); }));
    EXPECT_EQ(connection, std::vector<bool>{false});
    EXPECT_EQ(status, TargetStatus::error("No default output device"));
    EXPECT_FALSE(client->isConnected());

    // The first attempt, half a second on, finds no server; the next one waits a second.
    retries.advance(PulseAudioClient::kFirstRetry);
    ASSERT_TRUE(spinUntil([&] { return retries.pendingCount() == 1; }));
    ASSERT_TRUE(daemon.start()) << daemon.problem();
    retries.advance(2 * PulseAudioClient::kFirstRetry - 0.001);
    EXPECT_FALSE(client->isConnected()) << "no attempt before the second has passed";
    retries.advance(0.001);
    ASSERT_TRUE(spinUntil([&] { return connection.size() == 2; }));
    EXPECT_EQ(connection, (std::vector<bool>{false, true}));
    EXPECT_EQ(status, TargetStatus::info("Alpha"));

    // Half of full scale is -6 dBFS: (20 log10 0.5 + 60) / 60.
    const double expected = (20 * std::log10(0.5) + 60) / 60;
    {
        Tone tone(daemon.server(), "alpha", 0.5f);
        ASSERT_TRUE(tone.isPlaying());
        ASSERT_TRUE(daemon.restartTiming("alpha"));
        ASSERT_TRUE(
            spinUntil([&] { return !lefts.empty() && std::fabs(lefts.back() - expected) < 0.02; }));
    }

    target.encoderChanged(0.3);
    ASSERT_TRUE(spinUntil([&] {
        const auto sink = client->sink("alpha");
        return sink && std::fabs(sink->volume - 0.3) < 0.001;
    }));
    ASSERT_TRUE(spinUntil([&] { return std::fabs(levels.back() - 0.3) < 0.001; }));
    target.stop();
}

// A write the server never answered because it ended is answered with an error, so a volume
// knob waiting for its write works again once the server is back.
TEST_F(PulseAudioTest, AWriteUnderWayWhenTheServerEndsIsAnsweredWithAnError) {
    PulseOutputVolume volume(*client);
    SystemVolumeTarget target(volume);
    std::vector<bool> connection;
    auto watching = client->connectionChanged.connect([&](bool up) { connection.push_back(up); });
    std::vector<double> levels;
    target.onExternalChange = [&](double level) { levels.push_back(level); };
    target.start();
    ASSERT_TRUE(spinUntil([&] { return !levels.empty(); }));

    ASSERT_TRUE(daemon.freeze());
    std::optional<int> written;
    client->writeSink("alpha", std::nullopt, 0.2, [&](int status) { written = status; });
    target.encoderChanged(0.3);
    daemon.crash();
    ASSERT_TRUE(spinUntil([&] { return written.has_value(); }));
    EXPECT_EQ(*written, -PA_ERR_CONNECTIONTERMINATED);
    ASSERT_TRUE(spinUntil([&] { return !connection.empty(); }));

    ASSERT_TRUE(daemon.start()) << daemon.problem();
    retries.advance(PulseAudioClient::kFirstRetry);
    ASSERT_TRUE(spinUntil([&] { return connection.size() == 2; }));
    target.encoderChanged(0.6);
    ASSERT_TRUE(spinUntil([&] {
        const auto sink = client->sink("alpha");
        return sink && std::fabs(sink->volume - 0.6) < 0.001;
    }));
    target.stop();
}

}  // namespace
}  // namespace veldrin::test
