#include "Veldrin/UI/Models/Shell/WelcomeModel.h"

#include <gtest/gtest.h>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeKeySender.h"

namespace veldrin::welcome_model_tests {
namespace {

using Lines = std::vector<std::string>;

std::string joinWithAnd(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

TEST(WelcomeModel, FirstRunAndOpeningAtLaunch) {
    struct Case {
        const char* name;
        std::optional<bool> shown;
        bool configSaved;
        bool firstRun;
    };
    const Case cases[] = {
        {"fresh install", std::nullopt, false, true},
        {"configuration saved before", std::nullopt, true, false},
        {"shown before", true, false, false},
        {"shown flag false", false, false, true},
    };
    for (const Case& c : cases) {
        test::InMemoryStore defaults;
        if (c.shown) defaults.setBool(WelcomeModel::kShownKey, *c.shown);
        if (c.configSaved) defaults.setString("VeldrinCore.config.v1", "{}");
        EXPECT_EQ(WelcomeModel::isFirstRun(defaults), c.firstRun) << c.name;
    }
    test::InMemoryStore defaults;
    EXPECT_TRUE(WelcomeModel::opensAtLaunch(true, defaults));
    EXPECT_FALSE(WelcomeModel::opensAtLaunch(false, defaults));
    defaults.setBool(WelcomeModel::kShowWelcomeKey, true);
    EXPECT_TRUE(WelcomeModel::opensAtLaunch(false, defaults));
}

TEST(WelcomeModel, ShowingOnceEndsTheFirstRun) {
    test::DeviceManagerFixture f;
    f.make();
    test::FakeKeySender keys;
    WelcomeModel model(*f.manager, f.defaults, f.scheduler, keys);
    ASSERT_TRUE(WelcomeModel::isFirstRun(f.defaults));
    model.noteShown();
    EXPECT_FALSE(WelcomeModel::isFirstRun(f.defaults));
}

TEST(WelcomeModel, StepOneFollowsConnectionsWithoutThePlugin) {
    test::DeviceManagerFixture f;
    f.make();
    test::FakeKeySender keys;
    WelcomeModel model(*f.manager, f.defaults, f.scheduler, keys);
    f.scheduler.runDue();
    EXPECT_EQ(model.supported(), (Lines{"Twister controller", "KK controller", "Web controller"}));
    EXPECT_EQ(model.stepOneLines(joinWithAnd),
              (Lines{"Waiting for a controller…",
                     "Works with the Twister controller, KK controller and Web controller."}));

    f.connect("Plugin");
    EXPECT_TRUE(model.connected()->empty()) << "the plug-in is never listed";
    f.connect("KK");
    EXPECT_EQ(model.stepOneLines(joinWithAnd), Lines{"KK controller connected"});
    f.connect("Twister");
    EXPECT_EQ(*model.connected(), (Lines{"Twister controller", "KK controller"}));
    f.connect("KK", false);
    f.connect("Twister", false);
    EXPECT_EQ(model.stepOneLines(joinWithAnd).front(), "Waiting for a controller…");
}

TEST(WelcomeModel, AllowWhenGrantedStartsNoPoll) {
    test::DeviceManagerFixture f;
    f.make();
    test::FakeKeySender keys;
    WelcomeModel model(*f.manager, f.defaults, f.scheduler, keys);
    model.requestAccessibility();
    EXPECT_TRUE(*model.accessibilityAllowed());
    EXPECT_FALSE(model.isPolling());
    EXPECT_EQ(f.defaults.boolValue(WelcomeModel::kAccessibilityPromptedKey), true);
}

TEST(WelcomeModel, AllowWhenMissingPollsEverySecondUntilGranted) {
    test::DeviceManagerFixture f;
    f.make();
    test::FakeKeySender keys;
    keys.trusted = false;
    WelcomeModel model(*f.manager, f.defaults, f.scheduler, keys);
    EXPECT_FALSE(*model.accessibilityAllowed());
    model.requestAccessibility();
    EXPECT_TRUE(model.isPolling());
    f.scheduler.advance(2.5);
    EXPECT_FALSE(*model.accessibilityAllowed());

    keys.trusted = true;
    f.scheduler.advance(0.4);
    EXPECT_FALSE(*model.accessibilityAllowed()) << "not before the next tick";
    f.scheduler.advance(0.1);
    EXPECT_TRUE(*model.accessibilityAllowed());
    EXPECT_FALSE(model.isPolling());
}

TEST(WelcomeModel, UARowNeedsAllThreeConditions) {
    test::DeviceManagerFixture f;
    f.make();
    test::FakeKeySender keys;
    WelcomeModel model(*f.manager, f.defaults, f.scheduler, keys);
    EXPECT_TRUE(model.showsUARow(12));
    EXPECT_FALSE(model.showsUARow(0)) << "empty catalog";

    f.assign("KK", 256 + 3, TargetKind::uaConsole);
    EXPECT_FALSE(model.showsUARow(12)) << "a control on the Shift layer maps UA Console";
    f.assign("KK", 256 + 3, TargetKind::none);
    EXPECT_TRUE(model.showsUARow(12));

    f.defaults.setBool("Veldrin.uaMapOfferDismissed", true);
    EXPECT_FALSE(model.showsUARow(12)) << "offer dismissed";
}

}  // namespace
}  // namespace veldrin::welcome_model_tests
