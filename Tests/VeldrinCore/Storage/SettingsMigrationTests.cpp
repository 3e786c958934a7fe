#include <gtest/gtest.h>

#include <string>

#include "Support/InMemoryStore.h"
#include "VeldrinCore/Storage/SettingsMigration.h"

namespace veldrin::test::settings_migration_tests {
namespace {

constexpr const char* kApp = "veldrin.desktop";
constexpr const char* kFlag = "Veldrin.migratedFromDevelopmentID";
constexpr const char* kConfig = "VeldrinCore.config.v1";

KeyValueStore& development(InMemoryStore& defaults) {
    return *defaults.suite("local.veldrin.Veldrin");
}

TEST(SettingsMigration, TheDevelopmentBuildNeitherCopiesNorSetsTheFlag) {
    InMemoryStore defaults;
    development(defaults).setString("meters.appAudio", "x");

    EXPECT_FALSE(SettingsMigration::migrateIfNeeded(defaults, "local.veldrin.Veldrin"));
    EXPECT_FALSE(defaults.contains(kFlag));
    EXPECT_FALSE(defaults.contains("meters.appAudio"));
}

TEST(SettingsMigration, CopiesOnlyMissingKeysInTheirStoredFormOnce) {
    InMemoryStore defaults;
    development(defaults).setData(kConfig + std::string(".kk"), Bytes{1, 2, 3});
    development(defaults).setInteger("VeldrinCore.device.Twister.instances", 2);
    development(defaults).setString("Veldrin.currentDevice", "Twister 2");
    defaults.setString("Veldrin.currentDevice", "KK");

    EXPECT_TRUE(SettingsMigration::migrateIfNeeded(defaults, kApp));
    EXPECT_EQ(defaults.boolValue(kFlag), true);
    EXPECT_EQ(defaults.dataValue(kConfig + std::string(".kk")), (Bytes{1, 2, 3}));
    EXPECT_EQ(defaults.integerValue("VeldrinCore.device.Twister.instances"), 2);
    EXPECT_EQ(defaults.stringValue("Veldrin.currentDevice"), "KK");
    // The source is left as it was.
    EXPECT_EQ(development(defaults).keys().size(), 3u);

    // Never again, even when something new turns up in the development settings.
    development(defaults).setString("later", "value");
    EXPECT_FALSE(SettingsMigration::migrateIfNeeded(defaults, kApp));
    EXPECT_FALSE(defaults.contains("later"));
}

TEST(SettingsMigration, AKeyThatAlreadyHasAValueStillCountsAsGoneThrough) {
    InMemoryStore defaults;
    defaults.setString("Veldrin.currentDevice", "KK");
    development(defaults).setString("Veldrin.currentDevice", "Twister");

    EXPECT_TRUE(SettingsMigration::migrateIfNeeded(defaults, kApp));
    EXPECT_EQ(defaults.stringValue("Veldrin.currentDevice"), "KK");
}

TEST(SettingsMigration, AnAppAlreadySetUpKeepsItsConfigurationAndIsNeverAskedAgain) {
    InMemoryStore defaults;
    defaults.setString(kConfig, "{}");
    development(defaults).setString("meters.appAudio", "x");

    EXPECT_FALSE(SettingsMigration::migrateIfNeeded(defaults, kApp));
    EXPECT_EQ(defaults.boolValue(kFlag), true);
    EXPECT_FALSE(defaults.contains("meters.appAudio"));

    defaults.remove(kConfig);
    EXPECT_FALSE(SettingsMigration::migrateIfNeeded(defaults, kApp));
    EXPECT_FALSE(defaults.contains("meters.appAudio"));
}

TEST(SettingsMigration, NoOrEmptyDevelopmentSettingsSetTheFlagAndGiveFalse) {
    InMemoryStore defaults;
    EXPECT_FALSE(SettingsMigration::migrateIfNeeded(defaults, kApp));
    EXPECT_EQ(defaults.boolValue(kFlag), true);
    EXPECT_EQ(defaults.keys().size(), 1u);
}

}  // namespace
}  // namespace veldrin::test::settings_migration_tests
