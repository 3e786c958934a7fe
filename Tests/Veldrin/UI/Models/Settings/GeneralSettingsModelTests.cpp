#include "Veldrin/UI/Models/Settings/GeneralSettingsModel.h"

#include <gtest/gtest.h>

#include "Support/FakeLoginService.h"
#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Models/Shell/LoginItem.h"

namespace veldrin::test::general_settings_model_tests {
namespace {

using Status = LoginService::Status;

struct GeneralSettingsModelTests : ::testing::Test {
    FakeLoginService service;
    LoginItem loginItem{service};
    InMemoryStore defaults;
    GeneralSettingsModel model{&loginItem, defaults};
};

TEST_F(GeneralSettingsModelTests, TheSwitchShowsTheSystemsStateReadAgainOnEachShowing) {
    struct Case {
        Status status;
        bool opens;
        bool waits;
    };
    for (const Case& c :
         {Case{Status::requiresApproval, true, true}, Case{Status::enabled, true, false},
          Case{Status::notRegistered, false, false}, Case{Status::notFound, false, false}}) {
        service.current = c.status;
        model.appeared();
        const auto shown = model.shown();
        EXPECT_TRUE(shown.hasStartup);
        EXPECT_EQ(shown.opensAtLogin, c.opens) << static_cast<int>(c.status);
        EXPECT_EQ(shown.needsApproval, c.waits) << static_cast<int>(c.status);
    }
}

TEST_F(GeneralSettingsModelTests, AFailureShowsWhatTheSystemSaysUntilAChangeSucceeds) {
    int redraws = 0;
    const auto watches = model.observe([&] { ++redraws; });
    service.failure = "Permission denied";
    model.setOpensAtLogin(true);
    EXPECT_FALSE(model.shown().opensAtLogin) << "the state after the attempt, not the click";
    EXPECT_EQ(model.shown().error, "Permission denied");
    EXPECT_GT(redraws, 0);

    model.appeared();
    EXPECT_EQ(model.shown().error, "Permission denied") << "reading the state again keeps it";

    service.failure.reset();
    model.setOpensAtLogin(true);
    EXPECT_TRUE(model.shown().opensAtLogin);
    EXPECT_FALSE(model.shown().error.has_value());
}

TEST_F(GeneralSettingsModelTests, FeaturesInDevelopmentAreOffWhileTheKeyIsAbsent) {
    EXPECT_FALSE(model.shown().showsInDevelopment);
    int redraws = 0;
    const auto watches = model.observe([&] { ++redraws; });
    model.setShowsInDevelopment(true);
    EXPECT_EQ(defaults.boolValue("showInDevelopment"), true);
    EXPECT_TRUE(model.shown().showsInDevelopment);
    EXPECT_EQ(redraws, 1);

    GeneralSettingsModel withoutLogin(nullptr, defaults);
    EXPECT_FALSE(withoutLogin.shown().hasStartup);
    withoutLogin.setOpensAtLogin(true);  // nothing to register with
}

}  // namespace
}  // namespace veldrin::test::general_settings_model_tests
