#include "Platform/QtScheduler.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace veldrin {

namespace {

// One job: owns its QTimer; cancelling stops and deletes the timer, so a cancelled job
// never fires, even when its timeout is already queued.
class TimerJob : public Cancellable {
  public:
    TimerJob(int milliseconds, bool repeating, std::function<void()> callback)
        : timer_(std::make_unique<QTimer>()), repeating_(repeating) {
        timer_->setSingleShot(!repeating);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, [this, callback = std::move(callback)] {
            if (!repeating_) finished_ = true;
            auto keep = callback;  // the callback may cancel this job
            keep();
        });
        timer_->start(milliseconds);
    }
    ~TimerJob() override { cancel(); }

    void cancel() override {
        if (timer_) {
            timer_->stop();
            timer_.release()->deleteLater();
        }
    }
    bool isActive() const override { return timer_ && !finished_; }

  private:
    std::unique_ptr<QTimer> timer_;
    bool repeating_;
    bool finished_ = false;
};

int toMilliseconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return static_cast<int>(std::clamp(std::llround(seconds * 1000.0), 0LL, 2147483647LL));
}

}  // namespace

QtScheduler::QtScheduler() {
    monotonic_.start();
}

Task QtScheduler::after(double seconds, std::function<void()> callback) {
    return start(seconds, false, std::move(callback));
}

Task QtScheduler::every(double seconds, std::function<void()> callback) {
    return start(seconds, true, std::move(callback));
}

Task QtScheduler::start(double seconds, bool repeating, std::function<void()> callback) {
    int milliseconds = toMilliseconds(seconds);
    if (repeating) milliseconds = std::max(milliseconds, 1);
    return Task(std::make_shared<TimerJob>(milliseconds, repeating, std::move(callback)));
}

double QtScheduler::now() const {
    return static_cast<double>(monotonic_.nsecsElapsed()) / 1e9;
}

double QtScheduler::date() const {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

int QtScheduler::secondsFromUTC(double date) const {
    const auto milliseconds = static_cast<qint64>(std::floor(date * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(milliseconds).offsetFromUtc();
}

}  // namespace veldrin
