#include <gtest/gtest.h>

#include "Support/DeviceManagerFixture.h"

namespace veldrin::test::device_manager_secrets_tests {
namespace {

class DeviceManagerSecrets : public ::testing::Test, protected DeviceManagerFixture {
  protected:
    std::string account(const std::string& configKey) const {
        return ConfigurationStorage::secretAccount(configKey, "obsPassword");
    }
    void setPassword(const std::string& password) {
        manager->main().modifyConfig(
            [&](AppConfig& config) { config.network.obsPassword = password; });
    }
};

TEST_F(DeviceManagerSecrets, AForgottenSecretGoesFromEveryConfigurationAndTheSharedAccount) {
    make();
    setPassword("pw");
    scheduler.runDue();
    ASSERT_EQ(secrets.secrets.at(account("VeldrinCore.config.kk.v1")), "pw");
    // A second Twister stored earlier and not plugged in now, and the account shared before.
    defaults.setInteger(DeviceManager::instancesKey(engine("Twister")), 2);
    secrets.secrets[account("VeldrinCore.config.v1.2")] = "pw";
    secrets.secrets["obsPassword"] = "pw";
    secrets.secrets["hueAppKey"] = "hue";

    manager->forgetSecret("obsPassword");
    EXPECT_EQ(secrets.secrets.at(account("VeldrinCore.config.kk.v1")), "pw")
        << "nothing while the main engine still holds it";

    setPassword("");
    manager->forgetSecret("obsPassword");
    for (const auto& [stored, secret] : secrets.secrets) EXPECT_NE(secret, "pw") << stored;
    EXPECT_EQ(engine("KK").config().network.obsPassword, "") << "taken at once";
    EXPECT_EQ(secrets.secrets.at("hueAppKey"), "hue");
    EXPECT_EQ(
        ConfigurationStorage(defaults, secrets).load("VeldrinCore.config.v1.2").network.obsPassword,
        "");
}

}  // namespace
}  // namespace veldrin::test::device_manager_secrets_tests
