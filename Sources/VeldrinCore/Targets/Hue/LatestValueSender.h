#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

// Turns a burst of values into a paced series of sends: only the newest value not yet sent is
// kept, one send is under way at a time, and after each send has finished the sender pauses
// `minimumInterval` seconds before the next may begin. The first value after a quiet spell
// goes at once; values are not compared, so the same value submitted twice is sent twice.
template <typename T>
class LatestValueSender {
  public:
    // Sends one value and calls `done` exactly once when the send has finished, whatever its
    // outcome (a failure is followed by the same pause as a success).
    using Send = std::function<void(const T& value, std::function<void()> done)>;

    LatestValueSender(Scheduler& scheduler, double minimumInterval, Send send)
        : state_(std::make_shared<State>(scheduler, minimumInterval, std::move(send))) {}
    LatestValueSender(const LatestValueSender&) = delete;
    LatestValueSender& operator=(const LatestValueSender&) = delete;

    // Replaces any pending value and starts a send when none is under way or pausing.
    void submit(T value) {
        state_->pending = std::move(value);
        pump(state_);
    }

    double minimumInterval() const { return state_->minimumInterval; }

  private:
    struct State {
        State(Scheduler& s, double interval, Send f)
            : scheduler(s), minimumInterval(interval), send(std::move(f)) {}
        Scheduler& scheduler;
        double minimumInterval;
        Send send;
        std::optional<T> pending;
        bool inFlight = false;
        Task pause;
    };

    static void pump(const std::shared_ptr<State>& state) {
        if (state->inFlight || !state->pending) return;
        T value = std::move(*state->pending);
        state->pending.reset();
        state->inFlight = true;
        // A send may finish after the sender is gone; its `done` then does nothing.
        std::weak_ptr<State> weak = state;
        auto finished = std::make_shared<bool>(false);
        state->send(value, [weak, finished] {
            if (std::exchange(*finished, true)) return;
            auto current = weak.lock();
            if (!current) return;
            current->pause = current->scheduler.after(current->minimumInterval, [weak] {
                auto paused = weak.lock();
                if (!paused) return;
                paused->inFlight = false;
                pump(paused);
            });
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace veldrin
