#pragma once

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;

// The refresh of the engine's non-published per-control state (values, texts, meters): at most
// one `changed` per 0.05 s, held back while no screen shows it.
class UIRefresh {
  public:
    static constexpr double kSeconds = 0.05;

    UIRefresh(Scheduler& scheduler, Signal<>& changed) : scheduler_(scheduler), changed_(changed) {}

    // Announces `changed` within 0.05 s; while hidden, once the state is shown again.
    void schedule();
    bool isVisible() const { return isVisible_; }
    void setVisible(bool visible);

  private:
    Scheduler& scheduler_;
    Signal<>& changed_;
    bool isVisible_ = true;
    bool isScheduled_ = false;
    bool isStale_ = false;
    Task task_;
};

}  // namespace veldrin
