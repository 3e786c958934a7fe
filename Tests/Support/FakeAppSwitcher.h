#pragma once

#include <string>
#include <vector>

#include "VeldrinCore/Targets/Local/AppSwitcher.h"

namespace veldrin::test {

// Records what is asked of the switcher: "open", "step forward", "step back", "close choose",
// "close cancel" (a close while not open records nothing, as the real one does nothing).
class FakeAppSwitcher : public AppSwitcher {
  public:
    bool isOpen() const override { return open_; }
    void open() override {
        open_ = true;
        calls.push_back("open");
    }
    void step(bool forward) override { calls.push_back(forward ? "step forward" : "step back"); }
    void close(bool choose) override {
        if (!open_) return;
        open_ = false;
        calls.push_back(choose ? "close choose" : "close cancel");
    }

    std::vector<std::string> calls;

  private:
    bool open_ = false;
};

}  // namespace veldrin::test
