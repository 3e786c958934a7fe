#include <gtest/gtest.h>

#include <memory>

#include "Support/CapturingLogSink.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/LogRing.h"

namespace veldrin::test::log_tests {
namespace {

TEST(Logger, TextIsPrivateUnlessMarkedPublicAndNumbersArePublic) {
    CapturingLogSink capture;
    const Logger logger("com.example.veldrin", "config");
    logger.info("{} connected to {} as {} ({})", publicText("OBS"), std::string("10.0.0.2"),
                "secret-user", 3);
    logger.error("{} of {}", 1.5, true);
    logger.notice("no arguments {}");

    ASSERT_EQ(capture.records().size(), 3u);
    EXPECT_EQ(capture.records()[0].message, "OBS connected to <private> as <private> (3)");
    EXPECT_EQ(capture.records()[0].subsystem, "com.example.veldrin");
    EXPECT_EQ(capture.records()[0].category, "config");
    EXPECT_EQ(capture.records()[1].message, "1.5 of true");
    EXPECT_EQ(capture.records()[1].level, LogLevel::error);
    EXPECT_EQ(capture.records()[2].message, "no arguments {}");
}

TEST(LogRing, KeepsTheLastFifteenMinutesByDate) {
    auto clock = std::make_shared<ManualScheduler>(1000.0);
    auto ring = std::make_shared<LogRing>();
    Log::setClock(clock);
    Log::addSink(ring);
    const Logger logger("s", "c");

    logger.info("first");
    clock->advance(10 * 60);
    logger.info("second");
    clock->advance(6 * 60);  // "first" is now 16 minutes old
    logger.info("third");

    std::vector<std::string> kept;
    for (const auto& record : ring->recent(clock->date())) kept.push_back(record.message);
    EXPECT_EQ(kept, (std::vector<std::string>{"second", "third"}));
    EXPECT_DOUBLE_EQ(ring->recent(clock->date()).back().date, 1000.0 + 16 * 60);

    Log::removeSink(ring);
    Log::setClock(nullptr);
}

}  // namespace
}  // namespace veldrin::test::log_tests
