#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Targets/UA/UAConsoleUse.h"

namespace veldrin::test::ua_console_use_tests {
namespace {

TEST(UAConsoleUse, TheCatalogLoadsAtLaunchUnlessUnusedAndTheOfferDismissed) {
    EngineFixture f;
    auto& engine = f.make(false);
    const std::vector<ControlEngine*> engines{&engine};
    EXPECT_TRUE(UAConsoleUse::loadsCatalogAtLaunch(engines, f.defaults)) << "offer standing";
    f.defaults.setBool(UAConsoleUse::kOfferDismissedKey, true);
    EXPECT_FALSE(UAConsoleUse::loadsCatalogAtLaunch(engines, f.defaults));

    engine.modifyConfig([](AppConfig& config) {
        EncoderMapping shifted = config.mapping(256 + 40);
        shifted.kind = TargetKind::uaConsole;
        config.setMapping(shifted);
    });
    EXPECT_TRUE(UAConsoleUse::usesUAConsole(engines)) << "a Shift-layer mapping counts";
    EXPECT_TRUE(UAConsoleUse::loadsCatalogAtLaunch(engines, f.defaults));
}

}  // namespace
}  // namespace veldrin::test::ua_console_use_tests
