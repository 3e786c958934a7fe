#include <gtest/gtest.h>

#include <random>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineAppControls.h"

namespace veldrin::test::engine_app_controls_tests {
namespace {

Uuid freshID() {
    static std::mt19937 generator{7};
    return Uuid::random(generator);
}

const Uuid kA = *Uuid::fromString("BBBBBBBB-0000-0000-0000-000000000001");
const Uuid kB = *Uuid::fromString("BBBBBBBB-0000-0000-0000-000000000002");
const Uuid kC = *Uuid::fromString("BBBBBBBB-0000-0000-0000-000000000003");

using Entry = SceneAndSetupActions::Entry;

struct AppFixture : EngineFixture {
    std::vector<Entry> scenes{{kA, "One"}, {kB, "Two"}, {kC, "Three"}};
    std::vector<Entry> setups{{kA, "Home"}, {kB, "Studio"}};
    std::vector<std::string> calls;
    std::optional<Uuid> activeSetup;

    ControlEngine& start(ControllerLayout layout = ControllerLayout::twister()) {
        auto& made = make(true, std::move(layout));
        scheduler.advance(1.0);
        auto& hooks = made.actions().hooks();
        hooks.scenes = [this] { return scenes; };
        hooks.setups = [this] { return setups; };
        hooks.activeSetup = [this] { return activeSetup; };
        hooks.restoreSnapshot = [this](const Uuid& id) {
            calls.push_back("recall " + id.uuidString().substr(35));
            engine->setCurrentSnapshotID(id);
        };
        hooks.switchToSetup = [this](const Uuid& id) {
            calls.push_back("switch " + id.uuidString().substr(35));
            activeSetup = id;
        };
        hooks.saveSnapshot = [this]() -> std::optional<Entry> {
            Entry saved{freshID(), "Scene " + std::to_string(scenes.size() + 1)};
            scenes.push_back(saved);
            return saved;
        };
        return made;
    }
    void press(AppPress press, int id = 21, std::int64_t bank = 0) {
        EncoderMapping m = engine->config().mapping(id);
        m.kind = TargetKind::app;
        m.appPress = press;
        m.appBank = bank;
        m.appSetup = kB;
        m.appScene = kC;
        engine->appControls().appPressed(m);
    }
    std::optional<std::string> text() const {
        return engine->activity() ? engine->activity()->gestureText : std::nullopt;
    }
};

TEST(EngineAppControls, ScenesAndSetupsStepAroundTheirLists) {
    AppFixture f;
    auto& engine = f.start();
    f.press(AppPress::nextScene);
    EXPECT_EQ(f.text(), "Scene \u201COne\u201D");
    f.press(AppPress::previousScene);
    EXPECT_EQ(f.text(), "Scene \u201CThree\u201D");
    f.press(AppPress::nextScene);
    EXPECT_EQ(f.text(), "Scene \u201COne\u201D");
    engine.setCurrentSnapshotID(std::nullopt);
    f.press(AppPress::previousScene);
    EXPECT_EQ(f.text(), "Scene \u201CThree\u201D");
    f.press(AppPress::recallScene);
    EXPECT_EQ(f.calls.back(), "recall 3");

    f.press(AppPress::nextSetup);
    f.press(AppPress::nextSetup);
    f.press(AppPress::nextSetup);  // past the last: the first
    f.press(AppPress::previousSetup);
    f.press(AppPress::switchSetup);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"recall 1", "recall 3", "recall 1", "recall 3",
                                                 "recall 3", "switch 1", "switch 2", "switch 1",
                                                 "switch 2", "switch 2"}));

    // One scene: both directions recall it.
    f.scenes = {{kA, "Only"}};
    f.calls.clear();
    f.press(AppPress::nextScene);
    f.press(AppPress::previousScene);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"recall 1", "recall 1"}));
}

TEST(EngineAppControls, ADeletedSceneRecallsNothingButTheLightsAreResent) {
    AppFixture f;
    auto& engine = f.start();
    engine.modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(3);
        m.kind = TargetKind::app;
        m.appPress = AppPress::toggleShift;
        c.setMapping(m);
    });
    f.scenes.clear();
    EXPECT_EQ(engine.layerFeedback().indicator(3), std::nullopt);  // not shown since the edit
    f.driver->clearCalls();
    f.press(AppPress::recallScene);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_FALSE(engine.activity());
    EXPECT_EQ(engine.layerFeedback().indicator(3), false);  // Shift is off
    EXPECT_EQ(f.driver->calls(), std::vector<std::string>{"dimSwitchLED 3"});

    // The Shift toggle's light follows a press that changes something.
    f.press(AppPress::toggleShift);
    EXPECT_EQ(engine.layerFeedback().indicator(3), true);
    f.driver->clearCalls();
    f.press(AppPress::none);
    EXPECT_EQ(engine.layerFeedback().indicator(3), true);
    EXPECT_TRUE(f.driver->calls().empty());
}

TEST(EngineAppControls, SavingNamesEachNewScene) {
    AppFixture f;
    f.start();
    f.scenes.clear();
    f.press(AppPress::saveScene);
    EXPECT_EQ(f.text(), "Saved \u201CScene 1\u201D");
    f.press(AppPress::saveScene);
    EXPECT_EQ(f.text(), "Saved \u201CScene 2\u201D");
}

TEST(EngineAppControls, ShiftAndMeterViewFlip) {
    AppFixture f;
    auto& engine = f.start();
    f.press(AppPress::toggleShift);
    EXPECT_TRUE(engine.isShifted());
    f.press(AppPress::toggleShift);
    EXPECT_FALSE(engine.isShifted());
    f.press(AppPress::toggleMeterView);
    EXPECT_TRUE(engine.banks().isMeterView());
}

TEST(EngineAppControls, BanksWrapAndClamp) {
    struct Case {
        AppPress press;
        std::optional<int> shown;  // none: no bank known yet
        std::int64_t appBank;
        int expected;
    };
    // The pressed control (slot 21) sits in bank 1.
    const std::vector<Case> cases{
        {AppPress::nextBank, std::nullopt, 0, 2},
        {AppPress::nextBank, 3, 0, 0},
        {AppPress::previousBank, 0, 0, 3},
        {AppPress::previousBank, std::nullopt, 0, 0},
        {AppPress::goToBank, 1, 7, 3},
        {AppPress::goToBank, 1, -2, 0},
        {AppPress::goToBank, 0, 2, 2},
    };
    for (const auto& c : cases) {
        AppFixture f;
        auto& engine = f.start();
        if (c.shown) f.driver->send(ControllerEvent::BankChanged{*c.shown});
        f.press(c.press, 21, c.appBank);
        EXPECT_EQ(*engine.banks().twisterBank(), c.expected)
            << static_cast<int>(c.press) << " " << c.appBank;
    }
}

TEST(EngineAppControls, ALayoutWithoutBanksStaysPut) {
    AppFixture f;
    ControllerLayout layout = ControllerLayout::twister();
    layout.bankCount = 0;
    auto& engine = f.start(layout);
    for (const auto press : {AppPress::nextBank, AppPress::previousBank, AppPress::goToBank}) {
        f.press(press, 21, 2);
    }
    EXPECT_FALSE(*engine.banks().twisterBank());
}

TEST(EngineAppControls, StepStartsAtTheEndsWithoutACurrentElement) {
    const std::vector<Entry> list{{kA, "a"}, {kB, "b"}, {kC, "c"}};
    EXPECT_EQ(EngineAppControls::step(list, std::nullopt, 1)->id, kA);
    EXPECT_EQ(EngineAppControls::step(list, freshID(), -1)->id, kC);
    EXPECT_EQ(EngineAppControls::step(list, kC, 1)->id, kA);
    EXPECT_EQ(EngineAppControls::step(list, kA, -1)->id, kC);
    EXPECT_FALSE(EngineAppControls::step(std::vector<Entry>{}, kA, 1));
}

}  // namespace
}  // namespace veldrin::test::engine_app_controls_tests
