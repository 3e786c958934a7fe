#pragma once

#include <QElapsedTimer>

#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

// Scheduler and clock on Qt's event loop: jobs are QTimers on the calling (main) thread.
class QtScheduler : public Scheduler, public Clock {
  public:
    QtScheduler();

    Task after(double seconds, std::function<void()> callback) override;
    Task every(double seconds, std::function<void()> callback) override;

    double now() const override;
    double date() const override;
    int secondsFromUTC(double date) const override;

  private:
    Task start(double seconds, bool repeating, std::function<void()> callback);

    QElapsedTimer monotonic_;
};

}  // namespace veldrin
