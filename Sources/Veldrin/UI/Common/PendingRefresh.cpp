#include "Veldrin/UI/Common/PendingRefresh.h"

#include <QTimer>

namespace veldrin {

PendingRefresh::PendingRefresh(QObject* owner, std::function<void(bool full)> refresh)
    : owner_(owner), refresh_(std::move(refresh)) {}

void PendingRefresh::request() {
    schedule(true);
}

void PendingRefresh::requestForState() {
    schedule(false);
}

void PendingRefresh::schedule(bool full) {
    full_ = full_ || full;
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, owner_, [this] {
        if (!pending_) return;
        const bool wasFull = full_;
        settle();
        refresh_(wasFull);
    });
}

void PendingRefresh::settle() {
    pending_ = false;
    full_ = false;
}

}  // namespace veldrin
