#include "Veldrin/UI/Models/Dashboard/UAMapOffer.h"

#include <gtest/gtest.h>

#include "Support/DeviceManagerFixture.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"

namespace veldrin::test::u_a_map_offer_tests {
namespace {

TEST(UAMapOffer, AnyControllerWithAUAConsoleMappingOnEitherLayerUsesIt) {
    struct Case {
        const char* engine;
        int id;
        TargetKind kind;
        bool uses;
    };
    for (const auto& c : {Case{"Twister", 0, TargetKind::uaConsole, true},
                          Case{"KK", 255, TargetKind::uaConsole, true},
                          Case{"Web", 300, TargetKind::uaConsole, true},  // Shift layer
                          Case{"Plugin", 511, TargetKind::uaConsole, true},
                          Case{"Twister", 300, TargetKind::hueLight, false}}) {
        DeviceManagerFixture f;
        auto& devices = f.make();
        EXPECT_FALSE(UAMapOffer::usesUA(devices));
        f.assign(c.engine, c.id, c.kind);
        EXPECT_EQ(UAMapOffer::usesUA(devices), c.uses) << c.engine << " at " << c.id;
    }
}

TEST(UAMapOffer, TheBannerShowsOnlyWhileTheOfferStandsWithChannelsAndNoUAMapping) {
    DeviceManagerFixture f;
    auto& devices = f.make();
    std::size_t channels = 3;
    UAMapOffer offer(f.defaults, &devices, [&] { return channels; });
    EXPECT_TRUE(offer.showsBanner(f.engine("Twister")));
    EXPECT_FALSE(offer.showsBanner(f.engine("Plugin"))) << "never on the companion plug-in";

    channels = 0;
    EXPECT_FALSE(offer.showsBanner(f.engine("Twister"))) << "no UA Console channels";
    channels = 3;

    f.assign("KK", 256 + 4, TargetKind::uaConsole);
    EXPECT_FALSE(offer.showsBanner(f.engine("Twister"))) << "another controller uses UA Console";
    f.assign("KK", 256 + 4, TargetKind::none);
    EXPECT_TRUE(offer.showsBanner(f.engine("Twister")));

    offer.dismiss();
    EXPECT_EQ(f.defaults.boolValue(UAMapOffer::kDismissedKey), true);
    EXPECT_FALSE(offer.showsBanner(f.engine("Twister")));
    EXPECT_FALSE(
        UAMapOffer(f.defaults, &devices, [] { return 3u; }).showsBanner(f.engine("Twister")))
        << "not now is for good";
}

TEST(UAMapOffer, MapOpensTheUAConsolePageOnTheShownBank) {
    InMemoryStore defaults;
    PanelState panel(defaults, std::nullopt);
    panel.autoMapBank = 2;
    UAMapOffer::map(panel);
    EXPECT_EQ(*panel.autoMap(), AutoMapKind::uaConsole);
    EXPECT_FALSE(panel.autoMapBank->has_value()) << "the dashboard's shown bank";
    EXPECT_EQ(defaults.stringValue(PanelState::kAutoMapLastKey), "uaConsole");
    EXPECT_FALSE(defaults.boolValue(UAMapOffer::kDismissedKey)) << "mapping is no dismissal";
}

}  // namespace
}  // namespace veldrin::test::u_a_map_offer_tests
