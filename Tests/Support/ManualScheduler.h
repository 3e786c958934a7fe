#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin::test {

// A scheduler and clock in virtual time: nothing fires until the test advances time, and
// then due jobs fire in time order (jobs due at the same time in the order they were made).
class ManualScheduler : public Scheduler, public Clock {
  public:
    explicit ManualScheduler(double startDate = 800000000.0 + kSecondsFrom1970To2001)
        : startDate_(startDate) {}

    Task after(double seconds, std::function<void()> callback) override;
    Task every(double seconds, std::function<void()> callback) override;

    double now() const override { return static_cast<double>(nowNanos_) / 1e9; }
    double date() const override { return startDate_ + now(); }
    int secondsFromUTC(double) const override { return utcOffset_; }
    void setSecondsFromUTC(int offset) { utcOffset_ = offset; }

    // Moves virtual time forward by `seconds`, firing every job that falls due on the way
    // (each at its own time, so `now()` inside a callback is that job's due time).
    void advance(double seconds);
    // Fires the jobs that are due now without moving time.
    void runDue() { advance(0); }

    // Jobs still waiting to fire.
    std::size_t pendingCount() const;

  private:
    struct Job;
    struct Key {
        std::int64_t due;  // nanoseconds, so sums of decimal intervals compare exactly
        std::uint64_t order;
        bool operator<(const Key& other) const {
            return due != other.due ? due < other.due : order < other.order;
        }
    };
    Task schedule(double seconds, double interval, std::function<void()> callback);

    static std::int64_t toNanos(double seconds);

    std::int64_t nowNanos_ = 0;
    double startDate_;
    int utcOffset_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::map<Key, std::shared_ptr<Job>> queue_;
};

}  // namespace veldrin::test
