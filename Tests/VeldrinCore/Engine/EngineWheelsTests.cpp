#include <gtest/gtest.h>

#include <random>

#include <functional>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineWheels.h"

namespace veldrin::test::engine_wheels_tests {
namespace {

Uuid freshID() {
    static std::mt19937 generator{7};
    return Uuid::random(generator);
}

using Edit = std::function<void(EncoderMapping&)>;
using AppAction = WheelState::AppAction;

const Uuid kSetupA = *Uuid::fromString("AAAAAAAA-0000-0000-0000-000000000001");
const Uuid kSetupB = *Uuid::fromString("AAAAAAAA-0000-0000-0000-000000000002");

Edit custom(std::vector<GestureAction> items, bool choosesOnPause = true) {
    return [=](EncoderMapping& m) {
        m.kind = TargetKind::wheel;
        m.wheelSource = WheelSource::custom;
        m.wheelItems = items;
        m.wheelChoosesOnPause = choosesOnPause;
    };
}

Edit source(WheelSource wheelSource, bool choosesOnPause = true) {
    return [=](EncoderMapping& m) {
        m.kind = TargetKind::wheel;
        m.wheelSource = wheelSource;
        m.wheelChoosesOnPause = choosesOnPause;
    };
}

struct WheelFixture : EngineFixture {
    ControlEngine& start(Edit edit, int slot = 5) {
        AppConfig config;
        EncoderMapping m = config.mapping(slot);
        edit(m);
        config.setMapping(m);
        auto& made = make(config);
        scheduler.advance(1.0);
        return made;
    }
    const std::optional<WheelState>& wheel() const { return *engine->wheel(); }
    int selected() const { return wheel() ? wheel()->selected : -1; }
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        if (wheel()) {
            for (const auto& item : wheel()->items) result.push_back(item.title);
        }
        return result;
    }
    void step(double delta, int slot = 5) { driver->send(ControllerEvent::Stepped{slot, delta}); }
    void turn(int raw, int slot = 5) {
        driver->send(ControllerEvent::Turned{slot, static_cast<std::uint8_t>(raw)});
    }
    void push(bool isOn, int slot = 5) { driver->send(ControllerEvent::Pushed{slot, isOn}); }
    std::optional<std::string> text() const {
        return engine->activity() ? engine->activity()->gestureText : std::nullopt;
    }
};

const std::vector<GestureAction> kLevels{GestureAction::setLevel(0.1), GestureAction::setLevel(0.2),
                                         GestureAction::setLevel(0.3)};

TEST(EngineWheels, RelativeTravelCountsWholeItemsWithFloor) {
    WheelFixture f;
    f.start(custom(kLevels));
    f.step(1);  // only opens
    ASSERT_TRUE(f.wheel());
    EXPECT_EQ(f.titles(),
              (std::vector<std::string>{"No Choice", "Set to 10%", "Set to 20%", "Set to 30%"}));
    EXPECT_EQ(f.selected(), 0);
    f.step(2);
    f.step(2);
    EXPECT_EQ(f.selected(), 0);
    f.step(2);  // 6: one item
    EXPECT_EQ(f.selected(), 1);
    f.step(-2);  // 4: back
    EXPECT_EQ(f.selected(), 0);
    f.step(-4.5);  // -0.5: floor gives -1, the last item
    EXPECT_EQ(f.selected(), 3);

    // Twice the sensitivity halves the travel per item.
    WheelFixture g;
    auto& engine = g.start(custom(kLevels));
    engine.modifyConfig([](AppConfig& c) { c.wheelSensitivity = 2.0; });
    g.step(1);
    g.step(2.5);
    EXPECT_EQ(g.selected(), 1);
}

TEST(EngineWheels, AbsoluteTurnsNeedTwoMessagesAndCountOnlySmallJumps) {
    WheelFixture f;
    f.start(custom(kLevels));
    f.turn(60);
    EXPECT_FALSE(f.wheel());
    f.scheduler.advance(0.5);
    f.turn(61);  // renews the nudge only
    EXPECT_FALSE(f.wheel());
    f.scheduler.advance(0.3);
    f.turn(62);
    ASSERT_TRUE(f.wheel());
    f.turn(83);  // a jump of 21 is no travel
    EXPECT_EQ(f.selected(), 0);
    f.turn(87);  // 4: still short of one item (with the jump counted, 25 would be five)
    EXPECT_EQ(f.selected(), 0);
    f.turn(103);  // 20 counts: four items
    EXPECT_EQ(f.selected(), 0);
    f.turn(98);  // 15: three items
    EXPECT_EQ(f.selected(), 3);
}

TEST(EngineWheels, TheEncoderIsParkedAfterTheLastTurn) {
    WheelFixture f;
    f.start(custom(kLevels));
    f.turn(30);
    f.driver->clearCalls();
    f.scheduler.advance(0.14);
    EXPECT_TRUE(f.driver->calls().empty());
    f.scheduler.advance(0.02);
    EXPECT_EQ(f.engine->layerFeedback().value(5), 64);

    // An open wheel counts the next turn from the parked middle.
    WheelFixture g;
    g.start(custom(kLevels));
    g.turn(30);
    g.turn(31);
    ASSERT_TRUE(g.wheel());
    g.scheduler.advance(0.16);
    g.turn(69);  // 5 from the middle: one item
    EXPECT_EQ(g.selected(), 1);
}

TEST(EngineWheels, APauseChoosesAfterOnePointFourAndAPlaceholderClosesAfterFour) {
    WheelFixture f;
    f.start(custom(kLevels));
    f.step(1);
    EXPECT_EQ(f.wheel()->chooseDelay, 1.4);
    EXPECT_FALSE(f.wheel()->choosesAt);  // "No Choice" is not chosen by a pause
    f.step(5);
    ASSERT_TRUE(f.wheel()->choosesAt);
    EXPECT_NEAR(*f.wheel()->choosesAt - f.scheduler.now(), 1.4, 1e-9);
    f.scheduler.advance(1.0);
    f.step(0.1);  // every turn restarts the pause
    f.scheduler.advance(1.39);
    EXPECT_TRUE(f.wheel());
    f.scheduler.advance(0.02);
    EXPECT_FALSE(f.wheel());
    EXPECT_FALSE(f.engine->openWheelID());
    EXPECT_EQ(f.text(), "Set to 10%");

    WheelFixture g;
    g.start(custom(kLevels));
    g.step(1);
    g.scheduler.advance(3.99);
    EXPECT_TRUE(g.wheel());
    g.scheduler.advance(0.02);
    EXPECT_FALSE(g.wheel());
    EXPECT_FALSE(g.engine->activity());

    // Pause-to-choose off: the pause only closes.
    WheelFixture h;
    h.start(custom(kLevels, false));
    h.step(1);
    h.step(5);
    h.scheduler.advance(1.5);
    EXPECT_TRUE(h.wheel());
    h.scheduler.advance(2.6);
    EXPECT_FALSE(h.wheel());
    EXPECT_FALSE(h.engine->activity());
}

TEST(EngineWheels, TurnsRightAfterACloseAreIgnored) {
    WheelFixture f;
    f.start(custom(kLevels));
    f.step(1);
    f.scheduler.advance(4.0);
    ASSERT_FALSE(f.wheel());
    f.scheduler.advance(0.5);
    f.step(1);
    EXPECT_FALSE(f.wheel());
    f.scheduler.advance(0.1);
    f.step(1);
    EXPECT_TRUE(f.wheel());
}

TEST(EngineWheels, PushesOpenHoldAndChoose) {
    WheelFixture f;
    f.start(custom(kLevels));
    f.push(true);  // opens held
    ASSERT_TRUE(f.wheel());
    EXPECT_TRUE(f.wheel()->isHeld);
    f.step(5);
    f.scheduler.advance(5.0);  // held: no timeout acts
    EXPECT_TRUE(f.wheel());
    f.push(false);  // the release chooses
    EXPECT_FALSE(f.wheel());
    EXPECT_EQ(f.text(), "Set to 10%");

    // A press and release on an open wheel chooses on the release.
    f.scheduler.advance(1.0);
    f.step(1);
    f.step(10);
    f.push(true);
    EXPECT_TRUE(f.wheel()->isHeld);
    EXPECT_FALSE(f.wheel()->choosesAt);
    f.push(false);
    EXPECT_EQ(f.text(), "Set to 20%");
}

TEST(EngineWheels, ToggleClicksOpenAndChooseAndAreIgnoredRightAfterAClose) {
    WheelFixture f;
    f.start([](EncoderMapping& m) {
        custom(kLevels)(m);
        m.pushMode = PushMode::ccToggle;
    });
    f.push(true);
    ASSERT_TRUE(f.wheel());
    EXPECT_FALSE(f.wheel()->isHeld);
    f.step(5);
    f.push(false);  // a click, whatever its value
    EXPECT_FALSE(f.wheel());
    EXPECT_EQ(f.text(), "Set to 10%");
    f.scheduler.advance(0.3);
    f.push(true);
    EXPECT_FALSE(f.wheel());
    f.scheduler.advance(0.1);
    f.push(true);
    EXPECT_TRUE(f.wheel());
}

TEST(EngineWheels, OpeningAnotherWheelClosesTheFirstWithoutChoosing) {
    WheelFixture f;
    auto& engine = f.start(custom(kLevels));
    engine.modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(6);
        custom(kLevels)(m);
        c.setMapping(m);
    });
    f.step(1);
    f.step(5);
    f.step(1, 6);
    EXPECT_EQ(engine.openWheelID(), 6);
    EXPECT_EQ(f.selected(), 0);
    EXPECT_FALSE(engine.activity() && engine.activity()->gestureText);
}

TEST(EngineWheels, ItemListsTakeTheirLimitsAndPlaceholders) {
    WheelFixture f;
    auto& engine = f.start(
        custom({GestureAction::setLevel(0.1), GestureAction::none(), GestureAction::setLevel(0.2),
                GestureAction::setLevel(0.3), GestureAction::setLevel(0.4),
                GestureAction::setLevel(0.5), GestureAction::setLevel(0.6),
                GestureAction::setLevel(0.7), GestureAction::setLevel(0.8)}));
    auto& wheels = engine.wheels();
    const auto count = [&](Edit edit) {
        EncoderMapping m = engine.config().mapping(5);
        edit(m);
        return wheels.wheelItems(m);
    };
    EXPECT_EQ(count(custom({})).size(), 1u);
    const auto customItems = wheels.wheelItems(engine.config().mapping(5));
    ASSERT_EQ(customItems.size(), 7u);  // "No Choice" and six of the first seven
    EXPECT_EQ(customItems[6].title, "Set to 60%");

    for (int i = 0; i < 30; ++i)
        f.workspace.launch("app" + std::to_string(i), "App " + std::to_string(i));
    f.workspace.launch("veldrin.desktop", "Veldrin");
    const auto apps = count(source(WheelSource::runningApps));
    ASSERT_EQ(apps.size(), 24u);
    EXPECT_EQ(apps[0].title, "App 0");
    f.workspace.running.clear();
    EXPECT_EQ(count(source(WheelSource::runningApps)).size(), 1u);

    for (int i = 0; i < 9; ++i) f.audioOutputs.devices.push_back({"o" + std::to_string(i), "Out"});
    f.audioOutputs.current = "o1";
    const auto outputs = count(source(WheelSource::audioOutputs));
    ASSERT_EQ(outputs.size(), 8u);
    EXPECT_TRUE(outputs[2].isCurrent);

    const auto obsOff = count(source(WheelSource::obsScenes));
    ASSERT_EQ(obsOff.size(), 2u);
    EXPECT_EQ(obsOff[1].title, "OBS isn't connected");
    EXPECT_EQ(obsOff[1].icon, "exclamationmark.triangle");
    f.obsScenes.connected = true;
    EXPECT_EQ(count(source(WheelSource::obsScenes)).size(), 1u);
    for (int i = 0; i < 30; ++i) f.obsScenes.sceneNames.push_back("S" + std::to_string(i));
    EXPECT_EQ(count(source(WheelSource::obsScenes)).size(), 24u);

    EXPECT_EQ(count(source(WheelSource::setups))[1].title, "No setups yet");
    EXPECT_EQ(count(source(WheelSource::scenes))[1].title, "No scenes yet");
    engine.actions().hooks().setups = [] {
        std::vector<SceneAndSetupActions::Entry> list{{kSetupA, "A"}, {kSetupB, "B"}};
        for (int i = 0; i < 30; ++i) list.push_back({freshID(), "More"});
        return list;
    };
    engine.actions().hooks().activeSetup = [] { return std::optional<Uuid>(kSetupB); };
    const auto setups = count(source(WheelSource::setups));
    ASSERT_EQ(setups.size(), 24u);
    EXPECT_TRUE(setups[2].isCurrent);
    EXPECT_EQ(setups[2].action, GestureAction::switchSetup(kSetupB));
    EXPECT_TRUE(count(source(WheelSource::appSwitcher)).empty());
}

TEST(EngineWheels, TheAppSwitcherIsSteppedWithoutAWheel) {
    WheelFixture f;
    f.start(source(WheelSource::appSwitcher));
    f.step(1);
    EXPECT_FALSE(f.wheel());
    EXPECT_EQ(f.engine->openWheelID(), 5);
    f.step(10);
    f.step(-5);
    f.scheduler.advance(1.4);
    EXPECT_EQ(f.appSwitcher.calls, (std::vector<std::string>{"open", "step forward", "step forward",
                                                             "step back", "close choose"}));

    WheelFixture g;
    g.start(source(WheelSource::appSwitcher, false));
    g.step(1);
    g.scheduler.advance(3.9);
    EXPECT_EQ(g.appSwitcher.calls.back(), "open");
    g.scheduler.advance(0.2);
    EXPECT_EQ(g.appSwitcher.calls.back(), "close cancel");
}

struct AppRingFixture : WheelFixture {
    ControlEngine& startApps(bool choosesOnPause) {
        workspace.launch("a.desktop", "Alpha");
        workspace.launch("b.desktop", "Beta");
        workspace.frontmost = Workspace::RunningApplication{"a.desktop", "Alpha"};
        return start(source(WheelSource::runningApps, choosesOnPause));
    }
};

TEST(EngineWheels, RunningAppsStartOnTheFrontAppAndALongPressOpensItsRing) {
    AppRingFixture f;
    f.startApps(false);
    f.step(1);
    EXPECT_EQ(f.titles(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(f.selected(), 0);
    f.step(5);
    EXPECT_EQ(f.selected(), 1);
    f.push(true);
    ASSERT_TRUE(f.wheel()->opensAppAt);
    f.scheduler.advance(0.49);
    EXPECT_FALSE(f.wheel()->app);
    f.scheduler.advance(0.02);
    ASSERT_EQ(f.wheel()->app, "b.desktop");
    EXPECT_EQ(f.wheel()->appName, "Beta");
    EXPECT_EQ(f.titles(), (std::vector<std::string>{"Back", "Show", "Hide", "Quit"}));
    EXPECT_EQ(f.selected(), 1);
    f.push(false);  // the release of the press that opened the ring chooses nothing
    EXPECT_TRUE(f.wheel());
    EXPECT_TRUE(f.workspace.actions.empty());

    // Back returns to the list with the app still selected.
    f.step(-5);
    EXPECT_EQ(f.selected(), 0);
    f.push(true);
    f.push(false);
    EXPECT_EQ(f.titles(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(f.selected(), 1);

    // A short press and release opens the app; choosing the app in front runs nothing.
    f.push(true);
    f.push(false);
    EXPECT_EQ(f.text(), "Opening Beta");
}

TEST(EngineWheels, APauseNeverQuitsButAPressDoes) {
    AppRingFixture f;
    f.startApps(true);
    f.step(1);
    f.step(5);
    f.push(true);  // pause-to-choose on: the press opens the ring at once
    ASSERT_TRUE(f.wheel()->app);
    f.push(false);
    f.step(10);  // to "Quit"
    EXPECT_EQ(f.wheel()->items[static_cast<std::size_t>(f.selected())].title, "Quit");
    EXPECT_FALSE(f.wheel()->choosesAt);
    f.scheduler.advance(4.1);
    EXPECT_FALSE(f.wheel());
    EXPECT_TRUE(f.workspace.actions.empty());

    f.scheduler.advance(1.0);
    f.step(1);
    f.step(5);
    f.push(true);
    f.push(false);
    f.step(10);
    f.push(true);
    f.push(false);
    EXPECT_EQ(f.workspace.actions, (std::vector<std::string>{"quit b.desktop"}));
    EXPECT_EQ(f.text(), "Quitting Beta");

    // A pause on Show shows it.
    f.scheduler.advance(1.0);
    f.workspace.running.push_back({"b.desktop", "Beta"});
    f.step(1);
    f.step(5);
    f.push(true);
    f.push(false);
    f.scheduler.advance(1.41);
    EXPECT_EQ(f.text(), "Showing Beta");
}

TEST(EngineWheels, AnAppThatDoesNotRunGetsTheOpenRing) {
    AppRingFixture f;
    f.startApps(true);
    f.step(1);
    f.step(5);
    f.workspace.running.erase(f.workspace.running.begin() + 1);
    f.push(true);
    EXPECT_EQ(f.titles(), (std::vector<std::string>{"Back", "Open"}));
    EXPECT_EQ(f.wheel()->items[1].appAction, AppAction::show);
}

TEST(EngineWheels, AWheelOfAnAppControlSwitchesSetupsAndRecallsScenes) {
    for (const auto turn : {AppTurn::setups, AppTurn::scenes}) {
        WheelFixture f;
        auto& engine = f.start([&](EncoderMapping& m) {
            m.kind = TargetKind::app;
            m.appTurn = turn;
        });
        ASSERT_FALSE(engine.targets().target(5));  // app controls have no target
        std::vector<std::string> calls;
        auto& hooks = engine.actions().hooks();
        hooks.setups = [] { return std::vector<SceneAndSetupActions::Entry>{{kSetupA, "Studio"}}; };
        hooks.scenes = [] { return std::vector<SceneAndSetupActions::Entry>{{kSetupB, "Live"}}; };
        hooks.switchToSetup = [&](const Uuid& id) { calls.push_back("switch " + id.uuidString()); };
        hooks.restoreSnapshot = [&](const Uuid& id) {
            calls.push_back("recall " + id.uuidString());
        };
        f.step(1);
        f.step(5);
        f.scheduler.advance(1.5);
        EXPECT_FALSE(f.wheel());
        if (turn == AppTurn::setups) {
            EXPECT_EQ(calls, (std::vector<std::string>{"switch " + kSetupA.uuidString()}));
        } else {
            EXPECT_EQ(calls, (std::vector<std::string>{"recall " + kSetupB.uuidString()}));
            EXPECT_EQ(f.text(), "Scene \u201CLive\u201D");
        }
    }
}

}  // namespace
}  // namespace veldrin::test::engine_wheels_tests
