#include "Veldrin/UI/Models/Shell/LoginItem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "VeldrinCore/Platform/LoginService.h"

namespace veldrin::login_item_tests {
namespace {

// A login service whose answers the test sets: what a change turns the status into, or the
// failure it reports.
class FakeLoginService : public LoginService {
  public:
    Status current = Status::notRegistered;
    Status afterRegistering = Status::enabled;
    std::optional<std::string> failure;

    Status status() const override { return current; }
    std::optional<std::string> registerApp() override {
        if (failure) return failure;
        current = afterRegistering;
        return std::nullopt;
    }
    std::optional<std::string> unregisterApp() override {
        if (failure) return failure;
        current = Status::notRegistered;
        return std::nullopt;
    }
};

TEST(LoginItem, ShowsTheSystemsStatus) {
    struct Case {
        const char* name;
        LoginService::Status status;
        bool isEnabled;
        bool needsApproval;
    };
    const Case cases[] = {
        {"not registered", LoginService::Status::notRegistered, false, false},
        {"enabled", LoginService::Status::enabled, true, false},
        {"requires approval", LoginService::Status::requiresApproval, true, true},
        {"not found", LoginService::Status::notFound, false, false},
    };
    for (const auto& c : cases) {
        FakeLoginService service;
        service.current = c.status;
        LoginItem item(service);
        EXPECT_EQ(*item.isEnabled(), c.isEnabled) << c.name;
        EXPECT_EQ(*item.needsApproval(), c.needsApproval) << c.name;
        EXPECT_FALSE(*item.error()) << c.name;
    }
}

TEST(LoginItem, TurningOnWhileTheSystemWantsApprovalShowsBoth) {
    FakeLoginService service;
    service.afterRegistering = LoginService::Status::requiresApproval;
    LoginItem item(service);
    item.setEnabled(true);
    EXPECT_TRUE(*item.isEnabled());
    EXPECT_TRUE(*item.needsApproval());
}

TEST(LoginItem, AFailedChangeKeepsTheRealStateAndTheNextSuccessClearsTheError) {
    FakeLoginService service;
    LoginItem item(service);
    service.failure = "Permission denied";
    item.setEnabled(true);
    EXPECT_FALSE(*item.isEnabled());
    EXPECT_EQ(*item.error(), "Permission denied");

    service.failure.reset();
    item.setEnabled(true);
    EXPECT_TRUE(*item.isEnabled());
    EXPECT_FALSE(*item.error());
    item.setEnabled(false);
    EXPECT_FALSE(*item.isEnabled());
}

}  // namespace
}  // namespace veldrin::login_item_tests
