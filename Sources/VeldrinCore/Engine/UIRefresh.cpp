#include "VeldrinCore/Engine/UIRefresh.h"

#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

void UIRefresh::setVisible(bool visible) {
    const bool wasVisible = isVisible_;
    isVisible_ = visible;
    if (!wasVisible && visible && isStale_) {
        isStale_ = false;
        changed_.notify();
    }
}

void UIRefresh::schedule() {
    if (!isVisible_) {
        isStale_ = true;
        return;
    }
    if (isScheduled_) return;
    isScheduled_ = true;
    task_ = scheduler_.after(kSeconds, [this] {
        isScheduled_ = false;
        changed_.notify();
    });
}

}  // namespace veldrin
