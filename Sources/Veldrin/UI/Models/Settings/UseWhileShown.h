#pragma once

#include <functional>

namespace veldrin {

// Counts a screen as one user of a shared client (OBS, Ableton Live, RadioRA 2) while it is on
// screen: the first `shown()` retains, the first `hidden()` after it releases, and going away
// while shown releases too. Repeated calls change nothing, so the client's count stays
// balanced over any order of shows and hides.
class UseWhileShown {
  public:
    UseWhileShown(std::function<void()> retain, std::function<void()> release);
    ~UseWhileShown();
    UseWhileShown(const UseWhileShown&) = delete;
    UseWhileShown& operator=(const UseWhileShown&) = delete;

    void shown();
    void hidden();
    bool isUsing() const { return isUsing_; }

  private:
    std::function<void()> retain_;
    std::function<void()> release_;
    bool isUsing_ = false;
};

}  // namespace veldrin
