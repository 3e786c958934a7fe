#include <gtest/gtest.h>

#include "Support/EngineFixture.h"

namespace veldrin::test::engine_instances_tests {
namespace {

TEST(EngineInstances, AFurtherUnitIsANumberedEngineOfTheSameKind) {
    EngineFixture f;
    auto& engine = f.make(false);
    EXPECT_EQ(engine.makeInstance(2), nullptr);  // a model with a single unit

    f.driver->hasFurtherUnits = true;
    f.driver->portMatcher = [](const std::string& name) { return name == "Twister"; };
    auto unit = engine.makeInstance(3);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->layout().instance, 3);
    EXPECT_EQ(unit->layout().shortName, "Twister 3");
    EXPECT_EQ(unit->layout().configKey, "VeldrinCore.config.v1.3");
    EXPECT_FALSE(unit->connectsToHardware());
    ASSERT_TRUE(unit->portMatches().has_value());
    EXPECT_TRUE((*unit->portMatches())("Twister"));
    EXPECT_FALSE(engine.makeInstance(2)->connectsToHardware());
}

TEST(EngineInstances, SharedSettingsReplaceOnlyTheNetworkWithoutAnUndoStep) {
    EngineFixture f;
    auto& engine = f.make();
    f.assign(3, TargetKind::obs);
    ASSERT_TRUE(engine.canUndo());
    const auto undoDepth = engine.configChanges().undoDepth();

    AppConfig main;
    main.network.obsHost = "studio.local";
    main.network.obsPassword = "s3cret";
    main.knobSensitivity = engine.config().knobSensitivity + 1;
    engine.shareAppSettings(main);

    EXPECT_EQ(engine.config().network, main.network);
    EXPECT_NE(engine.config().knobSensitivity, main.knobSensitivity);
    EXPECT_EQ(engine.config().mapping(3).kind, TargetKind::obs);
    EXPECT_EQ(engine.configChanges().undoDepth(), undoDepth);
    EXPECT_TRUE(engine.configChanges().recordsUndo());
    // Stored (saves follow changes within 0.5 s), with the password in the secret store only.
    f.scheduler.advance(0.5);
    EXPECT_EQ(f.secrets.secrets[engine.layout().configKey + "/obsPassword"], "s3cret");

    // Equal settings are not written again.
    const int writes = f.defaults.writeCount;
    engine.shareAppSettings(main);
    EXPECT_EQ(f.defaults.writeCount, writes);
}

}  // namespace
}  // namespace veldrin::test::engine_instances_tests
