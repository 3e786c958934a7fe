#pragma once

#include <functional>

class QObject;

namespace veldrin {

// Gathers a view's refresh requests into one refresh on the next turn of the event loop, so a
// burst of changes is read once, after it settles. A request is for everything, or only for the
// engine's per-control state (values, texts, meters), which a view may follow more cheaply; one
// request for everything makes the refresh a full one. A refresh the view runs itself settles
// what was asked before it.
class PendingRefresh {
  public:
    // `refresh(full)` runs the refresh; `owner` (the view, which holds this) bounds its life.
    PendingRefresh(QObject* owner, std::function<void(bool full)> refresh);

    void request();
    void requestForState();
    // The view has just refreshed everything: what was asked is done.
    void settle();

  private:
    void schedule(bool full);

    QObject* owner_;
    std::function<void(bool)> refresh_;
    bool pending_ = false;
    bool full_ = false;
};

}  // namespace veldrin
