#include "Support/ManualScheduler.h"

#include <algorithm>
#include <cmath>

namespace veldrin::test {

struct ManualScheduler::Job : Cancellable {
    std::function<void()> callback;
    std::int64_t interval = 0;  // nanoseconds; 0 for a one-shot job
    bool cancelled = false;
    bool finished = false;

    void cancel() override { cancelled = true; }
    bool isActive() const override { return !cancelled && !finished; }
};

Task ManualScheduler::after(double seconds, std::function<void()> callback) {
    return schedule(std::max(seconds, 0.0), 0, std::move(callback));
}

Task ManualScheduler::every(double seconds, std::function<void()> callback) {
    // A zero interval would never let time move on; a millisecond is the least step.
    const double interval = std::max(seconds, 0.001);
    return schedule(interval, interval, std::move(callback));
}

std::int64_t ManualScheduler::toNanos(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

Task ManualScheduler::schedule(double seconds, double interval, std::function<void()> callback) {
    auto job = std::make_shared<Job>();
    job->callback = std::move(callback);
    job->interval = toNanos(interval);
    queue_.emplace(Key{nowNanos_ + toNanos(seconds), nextOrder_++}, job);
    return Task(job);
}

void ManualScheduler::advance(double seconds) {
    const std::int64_t end = nowNanos_ + toNanos(std::max(seconds, 0.0));
    while (!queue_.empty()) {
        auto first = queue_.begin();
        if (first->first.due > end) break;
        auto job = first->second;
        const std::int64_t due = first->first.due;
        queue_.erase(first);
        if (job->cancelled) continue;
        nowNanos_ = std::max(nowNanos_, due);
        if (job->interval > 0) {
            queue_.emplace(Key{due + job->interval, nextOrder_++}, job);
        } else {
            job->finished = true;
        }
        // Copy so a callback that cancels its own task cannot destroy the running function.
        auto callback = job->callback;
        callback();
    }
    nowNanos_ = end;
}

std::size_t ManualScheduler::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(
        queue_.begin(), queue_.end(), [](const auto& entry) { return !entry.second->cancelled; }));
}

}  // namespace veldrin::test
