#pragma once

#include <memory>
#include <utility>

namespace veldrin {

// The cancellation side of a scheduled job, implemented by each scheduler.
class Cancellable {
  public:
    virtual ~Cancellable() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// RAII handle of a scheduled job: destroying or resetting it cancels the job, so a
// job kept as a member never fires after its owner is gone.
class Task {
  public:
    Task() = default;
    explicit Task(std::shared_ptr<Cancellable> job) : job_(std::move(job)) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task(Task&& other) noexcept : job_(std::move(other.job_)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            cancel();
            job_ = std::move(other.job_);
        }
        return *this;
    }
    ~Task() { cancel(); }

    void cancel() {
        if (job_) {
            job_->cancel();
            job_.reset();
        }
    }
    void reset() { cancel(); }

    // True while the job may still fire (a one-shot job that ran is no longer active).
    bool isActive() const { return job_ && job_->isActive(); }
    explicit operator bool() const { return isActive(); }

  private:
    std::shared_ptr<Cancellable> job_;
};

}  // namespace veldrin
