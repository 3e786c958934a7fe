#include "Veldrin/UI/Models/Inspector/HueResourceChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/InMemoryStore.h"
#include "Support/PairedHueBridge.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin::test::hue_resource_chooser_tests {
namespace {

using test::menuText;
using Lines = std::vector<std::string>;

// Lights 1–5; Kitchen holds Ceiling and Lamp 10, Den holds Lamp 2 (also in the zone Upstairs
// with Attic, which no room holds).
constexpr const char* kLights = R"({"1":{"name":"Ceiling","type":"Dimmable light"},
                                    "2":{"name":"Lamp 10","type":"Color light"},
                                    "3":{"name":"Lamp 2","type":"Dimmable light"},
                                    "4":{"name":"Attic","type":"Dimmable light"},
                                    "12":{"name":"R&D Strip","type":"Color light"}})";
constexpr const char* kGroups = R"({"7":{"name":"Kitchen","type":"Room","lights":["1","2"]},
                                    "8":{"name":"Den","type":"Room","lights":["3","12"]},
                                    "9":{"name":"Upstairs","type":"Zone","lights":["3","4"]}})";

class HueResourceChooserTest : public ::testing::Test {
  protected:
    HueResourceChooserTest() {
        AppConfig config;
        config.network = test::pairedHueBridge();
        engine = &fixture.make(config);
    }

    HueResourceChooser chooser(std::int64_t layerID = 3) {
        return HueResourceChooser(
            hue,
            CapturedField<std::string>::member(CapturedMapping(*engine, layerID),
                                               &EncoderMapping::parameter),
            [this] { ++settingsOpened; });
    }
    void setParameter(const std::string& id, std::int64_t layerID = 3) {
        engine->modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(layerID);
            mapping.parameter = id;
            config.setMapping(mapping);
        });
    }
    std::string parameter(std::int64_t layerID = 3) const {
        return engine->config().mapping(layerID).parameter;
    }
    // Answers the pending lights read, then the groups read it leads to.
    void answerLoad(const char* lights = kLights, const char* groups = kGroups) {
        const PeerCertificate bridge{"f00d", "001788fffe123456"};
        ASSERT_TRUE(http.presentCertificate(http.count() - 1, bridge));
        http.respond(http.count() - 1, 200, lights);
        ASSERT_TRUE(http.presentCertificate(http.count() - 1, bridge));
        http.respond(http.count() - 1, 200, groups);
    }
    void loaded() {
        chooser().appear();
        answerLoad();
    }

    test::EngineFixture fixture;
    ControlEngine* engine = nullptr;
    test::FakeHttpClient http{fixture.scheduler};
    test::FakeServiceBrowser browser;
    test::InMemoryStore defaults;
    HueBridgeClient hue{{http, browser, fixture.scheduler, defaults, "Studio"}};
    int settingsOpened = 0;
};

TEST_F(HueResourceChooserTest, WithoutAPairedBridgeItOnlyOffersToConnectOne) {
    engine->modifyConfig([](AppConfig& config) { config.network.hueAppKey.clear(); });
    HueResourceChooser unpaired = chooser();
    EXPECT_FALSE(unpaired.isPaired());
    unpaired.appear();
    EXPECT_EQ(http.count(), 0u) << "nothing is loaded";
    unpaired.connectBridge();
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(HueResourceChooserTest, ShowingLoadsOnceWhileReloadForcesALoadButNeverTwiceAtOnce) {
    HueResourceChooser shown = chooser();
    ASSERT_TRUE(shown.isPaired());
    EXPECT_EQ(menuText(shown.entries()), (Lines{"---", "Reload from Bridge"}))
        << "nothing loaded yet";
    shown.appear();
    EXPECT_TRUE(shown.isLoading());
    test::choose(shown.entries(), "Reload from Bridge");
    EXPECT_EQ(http.count(), 1u) << "a load runs: no second one";
    answerLoad();  // the lights read, then the groups read
    EXPECT_FALSE(shown.isLoading());

    chooser().appear();
    EXPECT_EQ(http.count(), 2u) << "loaded already";
    test::choose(chooser().entries(), "Reload from Bridge");
    EXPECT_EQ(http.count(), 3u);
}

TEST_F(HueResourceChooserTest, TheMenuListsRoomsLooseLightsZonesAndAllInNameOrder) {
    loaded();
    setParameter("3");
    EXPECT_EQ(menuText(chooser().entries()), (Lines{"> ✓ Den",
                                                    "  [ ] All Lights in Den",
                                                    "  ---",
                                                    "  [x] Lamp 2",
                                                    "  [ ] R&&D Strip",
                                                    "> Kitchen",
                                                    "  [ ] All Lights in Kitchen",
                                                    "  ---",
                                                    "  [ ] Ceiling",
                                                    "  [ ] Lamp 10",
                                                    "> Lights Not in a Room",
                                                    "  [ ] Attic",
                                                    "---",
                                                    "> ✓ Upstairs",
                                                    "  [ ] All Lights in Upstairs",
                                                    "  ---",
                                                    "  [ ] Attic",
                                                    "  [x] Lamp 2",
                                                    "---",
                                                    "[ ] All Hue lights",
                                                    "---",
                                                    "Reload from Bridge"}));
}

TEST_F(HueResourceChooserTest, BlocksAndTheirDividersAppearOnlyWhenTheyHaveEntries) {
    chooser().appear();
    answerLoad(R"({"1":{"name":"Ceiling","type":"Dimmable light"}})",
               R"({"7":{"name":"Kitchen","type":"Room","lights":["1"]}})");
    EXPECT_EQ(menuText(chooser().entries()),
              (Lines{"> Kitchen", "  [ ] All Lights in Kitchen", "  ---", "  [ ] Ceiling", "---",
                     "[ ] All Hue lights", "---", "Reload from Bridge"}));

    test::choose(chooser().entries(), "Reload from Bridge");
    answerLoad(R"({})", R"({"7":{"name":"Empty","type":"Room","lights":[]}})");
    EXPECT_EQ(menuText(chooser().entries()),
              (Lines{"> Empty", "  [ ] All Lights in Empty", "---", "[ ] All Hue lights", "---",
                     "Reload from Bridge"}));
}

TEST_F(HueResourceChooserTest, ChoosingWritesOnlyTheIdIntoTheMappingCapturedAtOpening) {
    loaded();
    for (const auto edit : {+[](EncoderMapping& m) { m.kind = TargetKind::hueLight; },
                            +[](EncoderMapping& m) { m.hueControl = HueControl::color; }}) {
        CapturedMapping(*engine, 3).modify(edit);
    }
    const auto entries = chooser(3).entries();
    test::choose(entries, "All Lights in Kitchen");
    EXPECT_EQ(parameter(3), "group:7");
    EXPECT_EQ(engine->config().mapping(3).hueControl, HueControl::color);
    EXPECT_EQ(chooser(3).label(), "All of Kitchen");

    test::choose(entries, "Ceiling");
    EXPECT_EQ(parameter(3), "1");
    EXPECT_EQ(parameter(4), "") << "another control is never written";

    fixture.engine.reset();
    test::choose(entries, "Lamp 10");  // the engine is gone: nothing happens
}

TEST_F(HueResourceChooserTest, TheLabelNamesTheChoiceOrFallsBackOnTheStoredId) {
    struct Case {
        const char* parameter;
        const char* label;
    };
    const Case beforeLoad[] = {
        {"", "Choose a light, room or zone…"},
        {"group:7", "Group 7"},
        {"12", "Light 12"},
    };
    for (const auto& c : beforeLoad) {
        setParameter(c.parameter);
        EXPECT_EQ(chooser().label(), c.label) << c.parameter;
    }
    loaded();
    const Case afterLoad[] = {
        {"1", "Kitchen · Ceiling"},    {"4", "Attic"},
        {"group:7", "All of Kitchen"}, {"group:9", "All of Upstairs"},
        {"group:0", "All Hue lights"}, {"99", "Light 99"},
        {"group:77", "Group 77"},      {"12", "Den · R&D Strip"},
    };
    for (const auto& c : afterLoad) {
        setParameter(c.parameter);
        EXPECT_EQ(chooser().label(), c.label) << c.parameter;
    }
    setParameter("99");
    const auto text = menuText(chooser().entries());
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](const std::string& line) {
                                return line.find("[x]") != std::string::npos ||
                                       line.find("✓") != std::string::npos;
                            }),
              0)
        << "an unlisted id marks nothing";
}

TEST_F(HueResourceChooserTest, AFailedLoadShowsItsMessageUntilALoadSucceeds) {
    chooser().appear();
    http.fail(http.count() - 1, TransportError::Kind::timedOut, "Timed out.");
    http.fail(http.count() - 1, TransportError::Kind::timedOut, "Timed out.");
    ASSERT_TRUE(chooser().error().has_value());
    EXPECT_FALSE(chooser().error()->empty());
    fixture.scheduler.advance(10);
    answerLoad();
    EXPECT_EQ(chooser().error(), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::hue_resource_chooser_tests
