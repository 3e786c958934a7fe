#include "Veldrin/UI/Models/Settings/AppearanceSettingsModel.h"

#include <gtest/gtest.h>

#include "Support/EnumTableExpectations.h"
#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Models/Displays/HUDDefaults.h"
#include "Veldrin/UI/Models/Displays/WheelTheme.h"
#include "VeldrinCore/Engine/EngineMeters.h"

namespace veldrin::test::appearance_settings_model_tests {
namespace {

using Model = AppearanceSettingsModel;

struct AppearanceSettingsModelTests : ::testing::Test {
    InMemoryStore defaults;
    int applied = 0;
    Model model{defaults, [this] { ++applied; }};
};

TEST_F(AppearanceSettingsModelTests, AFreshInstallShowsEveryDefaultAndTheReadersAgree) {
    Model::Shown expected;
    expected.appearance = AppAppearance::automatic;
    expected.menuBarIcon = MenuBarIconStyle::veldrin;
    expected.wheelTheme = WheelTheme::fieldKit;
    expected.screenMeters = true;
    expected.style = HUDStyle::overlay;
    expected.position = HUDPosition::topRight;
    expected.positionEnabled = true;
    EXPECT_EQ(model.shown(), expected);

    EXPECT_EQ(HUDDefaults::style(defaults), HUDStyle::overlay);
    EXPECT_EQ(HUDDefaults::position(defaults), HUDPosition::topRight);
    EXPECT_EQ(MenuBarIcon::currentStyle(defaults), MenuBarIconStyle::veldrin);
    EXPECT_EQ(AppAppearanceSetting::current(defaults), AppAppearance::automatic);
    EXPECT_EQ(WheelThemes::current(defaults), WheelTheme::fieldKit);
    EXPECT_TRUE(EngineMeters::windowShowsScreenMeters(defaults));
}

// Readers match exactly, case included; the page's choosers then show nothing chosen, except
// the position grid, which shows what the HUD will do.
TEST_F(AppearanceSettingsModelTests, UnknownTextsReadAsDefaultsAndLeaveChoosersEmpty) {
    defaults.setString("hud.style", "Overlay");
    defaults.setString("hud.position", "TopLeft");
    defaults.setString("menuBarIconStyle", "Star");
    defaults.setString("appearance", "DARK");
    defaults.setString("wheelTheme", "neon ");
    defaults.setString("window.screenMeters", "false");

    EXPECT_EQ(HUDDefaults::style(defaults), HUDStyle::overlay);
    EXPECT_EQ(HUDDefaults::position(defaults), HUDPosition::topRight);
    EXPECT_EQ(MenuBarIcon::currentStyle(defaults), MenuBarIconStyle::veldrin);
    EXPECT_EQ(AppAppearanceSetting::current(defaults), AppAppearance::automatic);
    EXPECT_EQ(WheelThemes::current(defaults), WheelTheme::fieldKit);

    const Model::Shown shown = model.shown();
    EXPECT_EQ(shown.appearance, std::nullopt);
    EXPECT_EQ(shown.menuBarIcon, std::nullopt);
    EXPECT_EQ(shown.wheelTheme, std::nullopt);
    EXPECT_EQ(shown.style, std::nullopt);
    EXPECT_FALSE(shown.positionEnabled);
    EXPECT_EQ(shown.position, HUDPosition::topRight);
    // Not a Boolean: on.
    EXPECT_TRUE(shown.screenMeters);
    defaults.setInteger("window.screenMeters", 0);
    EXPECT_TRUE(model.shown().screenMeters);
}

TEST_F(AppearanceSettingsModelTests, EachChoiceWritesItsRawValueAndIsReadBack) {
    model.setMenuBarIcon(MenuBarIconStyle::ledStar);
    model.setWheelTheme(WheelTheme::daylight);
    model.setScreenMeters(false);
    model.setStyle(HUDStyle::menuBar);
    model.setPosition(HUDPosition::bottomCenter);

    EXPECT_EQ(defaults.stringValue("menuBarIconStyle"), "ledStar");
    EXPECT_EQ(defaults.stringValue("wheelTheme"), "daylight");
    EXPECT_EQ(defaults.boolValue("window.screenMeters"), false);
    EXPECT_EQ(defaults.stringValue("hud.style"), "menuBar");
    EXPECT_EQ(defaults.stringValue("hud.position"), "bottomCenter");
    EXPECT_EQ(HUDDefaults::position(defaults), HUDPosition::bottomCenter);
    EXPECT_EQ(WheelThemes::current(defaults), WheelTheme::daylight);
    EXPECT_FALSE(EngineMeters::windowShowsScreenMeters(defaults));
    EXPECT_EQ(applied, 0);
}

TEST_F(AppearanceSettingsModelTests, ChoosingALookStoresItThenAppliesIt) {
    std::optional<std::string> storedWhenApplied;
    Model watched{defaults, [&] { storedWhenApplied = defaults.stringValue("appearance"); }};
    watched.setAppearance(AppAppearance::dark);
    EXPECT_EQ(storedWhenApplied, "dark");
    watched.setAppearance(AppAppearance::automatic);
    EXPECT_EQ(storedWhenApplied, "auto");
    EXPECT_EQ(watched.shown().appearance, AppAppearance::automatic);
}

TEST_F(AppearanceSettingsModelTests, ThePositionIsOfferedOnlyWhileTheStyleIsExactlyOverlay) {
    model.setPosition(HUDPosition::middleLeft);
    for (const auto& [style, enabled] : std::vector<std::pair<std::string, bool>>{
             {"off", false}, {"menuBar", false}, {"overlay", true}, {"OVERLAY", false}}) {
        defaults.setString("hud.style", style);
        EXPECT_EQ(model.shown().positionEnabled, enabled) << style;
        EXPECT_EQ(model.shown().position, HUDPosition::middleLeft) << style;
    }
}

TEST_F(AppearanceSettingsModelTests, OnlyItsSixKeysRedrawThePage) {
    int redraws = 0;
    const Connection watch = model.observe([&] { ++redraws; });
    defaults.setString("hud.style", "off");
    defaults.setBool("window.screenMeters", false);
    defaults.remove("wheelTheme");
    defaults.setString("window.faceZoom", "1");
    EXPECT_EQ(redraws, 3);
}

// The stored texts and the names the page shows, in the order the page offers them.
TEST(AppearanceChoices, StoredTextsAndNamesInOrder) {
    expectCasesMatch(
        std::vector<EnumEntry<HUDStyle>>{{HUDStyle::off, "off", "Off"},
                                         {HUDStyle::overlay, "overlay", "On screen"},
                                         {HUDStyle::menuBar, "menuBar", "In the tray icon"}});
    expectCasesMatch(std::vector<EnumEntry<HUDPosition>>{
        {HUDPosition::topLeft, "topLeft", "Top left"},
        {HUDPosition::topCenter, "topCenter", "Top center"},
        {HUDPosition::topRight, "topRight", "Top right"},
        {HUDPosition::middleLeft, "middleLeft", "Middle left"},
        {HUDPosition::center, "center", "Center"},
        {HUDPosition::middleRight, "middleRight", "Middle right"},
        {HUDPosition::bottomLeft, "bottomLeft", "Bottom left"},
        {HUDPosition::bottomCenter, "bottomCenter", "Bottom center"},
        {HUDPosition::bottomRight, "bottomRight", "Bottom right"}});
    expectCasesMatch(
        std::vector<EnumEntry<WheelTheme>>{{WheelTheme::fieldKit, "fieldKit", "Field Kit"},
                                           {WheelTheme::midnight, "midnight", "Midnight"},
                                           {WheelTheme::graphite, "graphite", "Graphite"},
                                           {WheelTheme::neon, "neon", "Neon"},
                                           {WheelTheme::daylight, "daylight", "Daylight"}});
}

}  // namespace
}  // namespace veldrin::test::appearance_settings_model_tests
