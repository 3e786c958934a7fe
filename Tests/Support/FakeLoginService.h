#pragma once

#include <optional>
#include <string>

#include "VeldrinCore/Platform/LoginService.h"

namespace veldrin::test {

// A login service that registers and unregisters at once, without fail.
class FakeLoginService : public LoginService {
  public:
    Status current = Status::notRegistered;
    Status status() const override { return current; }
    std::optional<std::string> registerApp() override {
        current = Status::enabled;
        return std::nullopt;
    }
    std::optional<std::string> unregisterApp() override {
        current = Status::notRegistered;
        return std::nullopt;
    }
};

}  // namespace veldrin::test
