#pragma once

#include <optional>
#include <string>

#include "VeldrinCore/Platform/LoginService.h"

namespace veldrin::test {

// A login service that registers and unregisters at once, or fails with `failure` while it is
// set (leaving the status as it was).
class FakeLoginService : public LoginService {
  public:
    Status current = Status::notRegistered;
    std::optional<std::string> failure;
    Status status() const override { return current; }
    std::optional<std::string> registerApp() override {
        if (failure) return failure;
        current = Status::enabled;
        return std::nullopt;
    }
    std::optional<std::string> unregisterApp() override {
        if (failure) return failure;
        current = Status::notRegistered;
        return std::nullopt;
    }
};

}  // namespace veldrin::test
