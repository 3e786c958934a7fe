#pragma once

#include <optional>
#include <string>

#include "Veldrin/UI/Models/Shell/AppRestart.h"

namespace veldrin::test {

// Counts restarts; can be told that restarting is impossible or fails.
class FakeAppRestart : public AppRestart {
  public:
    bool can = true;
    std::optional<std::string> failure;
    int relaunches = 0;

    bool canRestart() const override { return can; }
    std::optional<std::string> relaunch() override {
        if (failure) return failure;
        ++relaunches;
        return std::nullopt;
    }
};

}  // namespace veldrin::test
