#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/ManualScheduler.h"

namespace veldrin::test::scheduler_tests {
namespace {

TEST(ManualScheduler, FiresDueJobsInTimeOrderAtTheirOwnTimes) {
    ManualScheduler scheduler;
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](std::string name) {
        return [&, name] { fired.emplace_back(name, scheduler.now()); };
    };
    Task late = scheduler.after(0.3, record("late"));
    Task early = scheduler.after(0.1, record("early"));
    Task sameTimeFirst = scheduler.after(0.2, record("same-1"));
    Task sameTimeSecond = scheduler.after(0.2, record("same-2"));

    scheduler.advance(0.25);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], std::make_pair(std::string("early"), 0.1));
    EXPECT_EQ(fired[1].first, "same-1");
    EXPECT_EQ(fired[2].first, "same-2");
    EXPECT_DOUBLE_EQ(scheduler.now(), 0.25);

    scheduler.advance(0.05);  // 0.1 + 0.2 in decimal steps still reaches a 0.3 job
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[3].first, "late");
}

TEST(ManualScheduler, NeverFiresCancelledResetOrDestroyedJobs) {
    ManualScheduler scheduler;
    int fired = 0;
    Task cancelled = scheduler.after(0.1, [&] { ++fired; });
    Task replaced = scheduler.after(0.1, [&] { ++fired; });
    {
        Task destroyed = scheduler.after(0.1, [&] { ++fired; });
    }
    cancelled.cancel();
    replaced = scheduler.after(0.2, [&] { fired += 10; });

    scheduler.advance(1.0);
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(cancelled.isActive());
    EXPECT_FALSE(replaced.isActive());  // a one-shot job that ran is over
}

TEST(ManualScheduler, RepeatingJobsFireEveryIntervalUntilCancelled) {
    ManualScheduler scheduler;
    std::vector<double> times;
    Task repeating;
    repeating = scheduler.every(0.35, [&] {
        times.push_back(scheduler.now());
        if (times.size() == 3) repeating.cancel();  // a job may cancel itself while it runs
    });
    scheduler.advance(2.0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 0.35);
    EXPECT_DOUBLE_EQ(times[1], 0.7);
    EXPECT_DOUBLE_EQ(times[2], 1.05);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(ManualScheduler, JobsScheduledByACallbackFireInTheSameAdvanceWhenDue) {
    ManualScheduler scheduler;
    std::vector<double> times;
    Task second;
    Task first = scheduler.after(0.1, [&] {
        times.push_back(scheduler.now());
        second = scheduler.after(0.1, [&] { times.push_back(scheduler.now()); });
    });
    scheduler.advance(0.5);
    EXPECT_EQ(times, (std::vector<double>{0.1, 0.2}));
}

TEST(ManualScheduler, DatesAdvanceWithVirtualTime) {
    ManualScheduler scheduler(1000.0);
    scheduler.advance(2.5);
    EXPECT_DOUBLE_EQ(scheduler.date(), 1002.5);
}

}  // namespace
}  // namespace veldrin::test::scheduler_tests
