#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Support/FakeMeterTaps.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Targets/Local/AppAudioMeter.h"

namespace veldrin::app_audio_meter_tests {
namespace {

using test::FakeMeterTaps;
using test::ManualScheduler;

class AppAudioMeterTest : public ::testing::Test {
  protected:
    Connection subscribe(const std::string& source) {
        return meter.subscribeMeter(source, [this, source](double left, double right) {
            received.push_back({source, {left, right}});
        });
    }
    // Subscribes for the rest of the test.
    void keepSubscribed(const std::string& source) { kept.push_back(subscribe(source)); }
    // The levels the next poll hands out for `source`.
    std::optional<std::pair<double, double>> nextPoll(const std::string& source) {
        received.clear();
        scheduler.advance(AppAudioMeter::kPollInterval);
        for (const auto& [s, levels] : received) {
            if (s == source) return levels;
        }
        return std::nullopt;
    }

    ManualScheduler scheduler;
    FakeMeterTaps taps;
    test::InMemoryStore defaults;
    test::SequentialRandomSource random;
    AppAudioMeter meter{taps, scheduler, scheduler, defaults, random};
    std::vector<std::pair<std::string, std::pair<double, double>>> received;
    std::vector<Connection> kept;
};

TEST_F(AppAudioMeterTest, PeaksBecomeLevelsLinearInDecibels) {
    const std::vector<std::pair<float, double>> cases{{1.0f, 1.0}, {0.1f, 40.0 / 60}, {0.001f, 0.0},
                                                      {0.0f, 0.0}, {-0.5f, 0.0},      {2.0f, 1.0}};
    for (const auto& [peak, expected] : cases) {
        EXPECT_NEAR(AppAudioMeter::level(peak), expected, 1e-6) << "peak " << peak;
    }
}

TEST_F(AppAudioMeterTest, ALevelRisesAtOnceAndFallsBySixHundredthsAPoll) {
    keepSubscribed("app:system");
    EXPECT_EQ(taps.recordings, std::vector<std::string>{"speakers all"});
    taps.feed(1.0f, 0.1f);
    auto levels = nextPoll("app:system");
    ASSERT_TRUE(levels);
    EXPECT_DOUBLE_EQ(levels->first, 1.0);
    EXPECT_NEAR(levels->second, 40.0 / 60, 1e-6);
    for (int poll = 1; poll <= 16; ++poll) {
        taps.feed(0, 0);  // silence, but the recording is alive
        levels = nextPoll("app:system");
        EXPECT_NEAR(levels->first, 1.0 - 0.06 * poll, 1e-9) << "poll " << poll;
    }
    taps.feed(0, 0);
    EXPECT_EQ(nextPoll("app:system")->first, 0.0) << "the 17th poll reaches 0";
}

TEST_F(AppAudioMeterTest, SubscribersOfOneSourceShareOneRecordingWhichEndsWithTheLast) {
    taps.apps = {{7, "rhythmbox"}, {9, "rhythmbox-helper"}, {3, "spotify"}};
    Connection a = subscribe("app:rhythmbox");
    Connection b = subscribe("app:rhythmbox");
    EXPECT_EQ(taps.recordings, std::vector<std::string>{"speakers 7,9"})
        << "a prefix takes every application whose id starts with it";
    a.disconnect();
    EXPECT_EQ(taps.liveCount(), 1);
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "the poll timer runs on";
    a.disconnect();  // not connected any more: nothing happens
    b.disconnect();
    EXPECT_EQ(taps.liveCount(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "no recordings, no timer";
}

TEST_F(AppAudioMeterTest, RecordingsFollowTheDefaultOutputAndTheApplicationsStreams) {
    keepSubscribed("app:system");
    keepSubscribed("app:spotify");
    EXPECT_EQ(taps.recordings, std::vector<std::string>{"speakers all"})
        << "an application that plays nothing is not recorded";
    EXPECT_EQ(nextPoll("app:spotify"), (std::pair<double, double>{0, 0}))
        << "a stopped source still delivers levels";

    taps.changed();
    EXPECT_EQ(taps.recordings.size(), 1u) << "nothing changed: nothing is made again";

    taps.apps = {{3, "spotify"}};
    taps.changed();
    EXPECT_EQ(taps.recordings, (std::vector<std::string>{"speakers all", "speakers 3"}));

    taps.output = "headphones";
    taps.changed();
    EXPECT_EQ(taps.recordings, (std::vector<std::string>{"speakers all", "speakers 3",
                                                         "headphones 3", "headphones all"}));
    EXPECT_EQ(taps.liveCount(), 2);

    taps.output = std::nullopt;
    taps.changed();
    EXPECT_EQ(taps.liveCount(), 0) << "without a default output nothing is recorded";
}

TEST_F(AppAudioMeterTest, ARecordingWithoutAudioIsMadeAgainAfterDoublingWaits) {
    taps.failRecordings = true;
    keepSubscribed("app:system");
    std::vector<double> attempts;
    std::size_t seen = taps.recordings.size();
    while (scheduler.now() < 250) {
        scheduler.advance(AppAudioMeter::kPollInterval);
        if (taps.recordings.size() != seen) {
            seen = taps.recordings.size();
            attempts.push_back(scheduler.now());
        }
    }
    // Waits of more than 3, 6, 12, 24, 48, 60, 60 s, each counted from the last attempt.
    ASSERT_GE(attempts.size(), 7u);
    std::vector<double> waits;
    double last = 0;
    for (double at : attempts) {
        waits.push_back(std::round(at - last));
        last = at;
    }
    EXPECT_EQ(std::vector<double>(waits.begin(), waits.begin() + 7),
              (std::vector<double>{3, 6, 12, 24, 48, 60, 60}));

    // Once a recording delivers audio, a later stall waits 3 s again.
    taps.failRecordings = false;
    while (taps.liveCount() == 0) scheduler.advance(AppAudioMeter::kPollInterval);
    taps.feed(0.5f, 0.5f);
    scheduler.advance(AppAudioMeter::kPollInterval);
    const double alive = scheduler.now();
    seen = taps.recordings.size();
    while (taps.recordings.size() == seen) scheduler.advance(AppAudioMeter::kPollInterval);
    EXPECT_NEAR(scheduler.now() - alive, 3.05, 0.051);
}

TEST_F(AppAudioMeterTest, TheSwitchIsStoredAnnouncedAndTurningItOffDropsEverything) {
    int announced = 0;
    auto connection = meter.enabledChanged.connect([&] { ++announced; });
    EXPECT_FALSE(meter.isEnabled());
    meter.setEnabled(true);
    EXPECT_EQ(defaults.boolValue(AppAudioMeter::kEnabledKey), true);
    keepSubscribed("app:system");
    meter.setEnabled(false);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(taps.liveCount(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_FALSE(nextPoll("app:system"));
}

}  // namespace
}  // namespace veldrin::app_audio_meter_tests
