#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"

namespace veldrin {
namespace {

TEST(QtScheduler, FiresInOrderAndNeverAfterCancellation) {
    QtScheduler scheduler;
    std::vector<int> fired;
    Task second = scheduler.after(0.02, [&] { fired.push_back(2); });
    Task first = scheduler.after(0.001, [&] { fired.push_back(1); });
    Task cancelled = scheduler.after(0.001, [&] { fired.push_back(99); });
    cancelled.cancel();
    {
        Task destroyed = scheduler.after(0.001, [&] { fired.push_back(98); });
    }
    int ticks = 0;
    Task repeating;
    repeating = scheduler.every(0.001, [&] {
        if (++ticks == 3) repeating.cancel();
    });

    ASSERT_TRUE(test::spinUntil([&] { return fired.size() >= 2 && ticks >= 3; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(first.isActive());
    EXPECT_GT(scheduler.now(), 0.0);
    EXPECT_GT(scheduler.date(), kSecondsFrom1970To2001);
}

}  // namespace
}  // namespace veldrin
