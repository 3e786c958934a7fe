#include <gtest/gtest.h>

#include <random>

#include <functional>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineBanks.h"

namespace veldrin::test::engine_actions_tests {
namespace {

Uuid freshID() {
    static std::mt19937 generator{7};
    return Uuid::random(generator);
}

const Uuid kScene = *Uuid::fromString("11111111-1111-1111-1111-111111111111");
const Uuid kSetup = *Uuid::fromString("22222222-2222-2222-2222-222222222222");

struct ActionFixture : EngineFixture {
    std::vector<std::string> hookCalls;

    ControlEngine& start(TargetKind kind = TargetKind::systemVolume) {
        AppConfig config;
        EncoderMapping m = config.mapping(5);
        m.kind = kind;
        config.setMapping(m);
        EncoderMapping shifted = config.mapping(5 + 256);
        shifted.kind = kind;
        config.setMapping(shifted);
        auto& made = make(config);
        scheduler.advance(1.0);
        auto& hooks = made.actions().hooks();
        hooks.scenes = [] { return std::vector<SceneAndSetupActions::Entry>{{kScene, "Live"}}; };
        hooks.setups = [] { return std::vector<SceneAndSetupActions::Entry>{{kSetup, "Studio"}}; };
        hooks.restoreSnapshot = [this](const Uuid& id) {
            hookCalls.push_back("recall " + id.uuidString());
        };
        hooks.switchToSetup = [this](const Uuid& id) {
            hookCalls.push_back("switch " + id.uuidString());
        };
        return made;
    }
    std::optional<std::string> text() const {
        return engine->activity() ? engine->activity()->gestureText : std::nullopt;
    }
    std::optional<std::string> run(const GestureAction& action, int slot = 5) {
        const auto before = engine->activity() ? engine->activity()->serial : 0;
        engine->actions().perform(action, slot);
        if (!engine->activity() || engine->activity()->serial == before) return std::nullopt;
        return text().value_or("");
    }
};

TEST(EngineActions, EveryActionReportsItsText) {
    ActionFixture f;
    f.start();
    f.audioOutputs.devices = {{"hp", "Headphones"}};
    f.obsScenes.connected = true;
    f.workspace.names["editor.desktop"] = "Editor";
    const auto keys = KeyAction::media(MediaKey::volumeUp);
    struct Case {
        GestureAction action;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases{
        {GestureAction::setLevel(0.125), "Set to 13%"},
        {GestureAction::stepLevel(0.1), ""},
        {GestureAction::recallScene(kScene), "Scene \u201CLive\u201D"},
        {GestureAction::recallScene(freshID()), std::nullopt},
        {GestureAction::switchSetup(kSetup), std::nullopt},
        {GestureAction::runShortcut("Lights"), "Running \u201CLights\u201D…"},
        {GestureAction::runShortcut(""), std::nullopt},
        {GestureAction::pressKeys(keys), keys.label()},
        {GestureAction::pressKeys(std::nullopt), std::nullopt},
        {GestureAction::openApp("editor.desktop"), "Opening Editor"},
        {GestureAction::openApp("missing.desktop"), "App not found"},
        {GestureAction::runCommand("  ls  "), "Running…"},
        {GestureAction::runCommand("   "), std::nullopt},
        {GestureAction::setOutputDevice("hp"), "Output: Headphones"},
        {GestureAction::setOutputDevice("gone"), "That output isn't available"},
        {GestureAction::obsScene("Intro"), "Scene: Intro"},
        {GestureAction::obsScene(""), std::nullopt},
        {GestureAction::none(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.run(c.action), c.text) << std::hash<GestureAction>{}(c.action);
    }
    EXPECT_EQ(f.hookCalls, (std::vector<std::string>{"recall " + kScene.uuidString(),
                                                     "switch " + kSetup.uuidString()}));
    ASSERT_EQ(f.keys.posted.size(), 1u);
    EXPECT_EQ(f.audioOutputs.current, "hp");
    EXPECT_EQ(f.obsScenes.requested, (std::vector<std::string>{"Intro"}));
    // The command runs with its spaces, for two minutes at most, marked as coming from a wheel.
    ASSERT_EQ(f.shortcuts.runs.size(), 2u);
    EXPECT_EQ(f.shortcuts.runs[1].text, "  ls  ");
    EXPECT_EQ(f.shortcuts.runs[1].environment.at("VELDRIN_EVENT"), "wheel");
    EXPECT_EQ(f.shortcuts.runs[1].timeout, 120.0);
    EXPECT_EQ(f.shortcuts.runs[0].input, (std::vector<std::uint8_t>{'{', '}'}));
}

TEST(EngineActions, LaterOutcomesAndMissingServicesAreReported) {
    ActionFixture f;
    f.start();
    f.run(GestureAction::runShortcut("Lights"));
    f.shortcuts.finish(std::string("ok"));
    EXPECT_EQ(f.text(), "Ran \u201CLights\u201D");
    f.run(GestureAction::runShortcut("Lights"));
    f.shortcuts.finish(ShortcutRunner::RunError{"no"});
    EXPECT_EQ(f.text(), "\u201CLights\u201D failed");
    f.run(GestureAction::runCommand("false"));
    f.shortcuts.finish(ShortcutRunner::RunError{});
    EXPECT_EQ(f.text(), "The command failed");

    f.keys.trusted = false;
    EXPECT_EQ(f.run(GestureAction::pressKeys(KeyAction::media(MediaKey::mute))),
              "Needs an X11 session with the XTEST extension");
    EXPECT_TRUE(f.keys.posted.empty());
    f.obsScenes.connected = false;
    EXPECT_EQ(f.run(GestureAction::obsScene("Intro")), "OBS isn't connected");
    EXPECT_TRUE(f.obsScenes.requested.empty());

    // An engine made without a key sender, OBS or sound outputs.
    ActionFixture bare;
    bare.withServices = [](EngineServices& services) {
        services.keys = nullptr;
        services.obsScenes = nullptr;
        services.audioOutputs = nullptr;
    };
    bare.start();
    EXPECT_EQ(bare.run(GestureAction::pressKeys(KeyAction::media(MediaKey::mute))),
              "Key presses aren't available");
    EXPECT_EQ(bare.run(GestureAction::obsScene("Intro")), "OBS isn't connected");
    EXPECT_EQ(bare.run(GestureAction::setOutputDevice("hp")), "That output isn't available");
}

TEST(EngineActions, StepsWrapOnlyOnWrappingControls) {
    struct Case {
        bool wraps;
        std::optional<std::uint8_t> stored;
        double step;
        std::uint8_t expected;
    };
    for (const auto& c : std::vector<Case>{{false, std::nullopt, 0.1, 76},
                                           {false, 127, 0.1, 127},
                                           {true, 127, 0.1, 13},
                                           {false, 0, -0.2, 0},
                                           {true, 0, -0.2, 102}}) {
        ActionFixture f;
        auto& engine = f.start();
        if (c.wraps) {
            f.assign(5, TargetKind::hueLight);
            engine.modifyConfig([](AppConfig& config) {
                EncoderMapping m = config.mapping(5);
                m.hueControl = HueControl::color;
                config.setMapping(m);
            });
            ASSERT_TRUE(engine.config().mapping(5).wrapsAround());
            f.scheduler.advance(1.0);
        }
        if (c.stored) {
            f.targets.last(5)->fireExternalChange(*c.stored / 127.0);
        }
        f.run(GestureAction::stepLevel(c.step));
        EXPECT_EQ(engine.layerFeedback().value(5), c.expected) << c.wraps << " " << c.step;
    }
}

TEST(EngineActions, TheLatchedShiftChoosesTheLayerAndAControlWithoutTargetsDoesNothing) {
    ActionFixture f;
    auto& engine = f.start();
    engine.banks().setShifted(true);
    f.run(GestureAction::setLevel(0.5));
    EXPECT_EQ(engine.activity()->slot, 5 + 256);
    engine.banks().setShifted(false);
    f.driver->send(ControllerEvent::DeviceShifted{{5}, true});
    f.run(GestureAction::setLevel(0.5));
    EXPECT_EQ(engine.activity()->slot, 5);

    EXPECT_EQ(f.run(GestureAction::toggleShift()), "Shift On");
    EXPECT_EQ(engine.activity()->slot, 5 + 256);
    EXPECT_EQ(f.run(GestureAction::toggleShift()), "Shift Off");

    EXPECT_EQ(f.run(GestureAction::recallScene(kScene), 9), std::nullopt);
    EXPECT_TRUE(f.hookCalls.empty());
}

TEST(EngineActions, AppRingActionsActOnTheRunningApp) {
    ActionFixture f;
    auto& engine = f.start();
    f.workspace.names["editor.desktop"] = "Editor";
    auto& actions = engine.actions();
    actions.perform(WheelState::AppAction::show, "editor.desktop", "Editor", 5);
    EXPECT_EQ(f.text(), "Opening Editor");
    EXPECT_EQ(f.workspace.opened, (std::vector<std::string>{"editor.desktop"}));
    actions.perform(WheelState::AppAction::hide, "editor.desktop", "Editor", 5);
    EXPECT_EQ(f.text(), "Hiding Editor");
    EXPECT_TRUE(f.workspace.actions.empty());

    f.workspace.launch("editor.desktop", "Editor");
    actions.perform(WheelState::AppAction::show, "editor.desktop", "Editor", 5);
    EXPECT_EQ(f.text(), "Showing Editor");
    actions.perform(WheelState::AppAction::hide, "editor.desktop", "Editor", 5);
    actions.perform(WheelState::AppAction::quit, "editor.desktop", "Editor", 5);
    EXPECT_EQ(f.text(), "Quitting Editor");
    const auto serial = engine.activity()->serial;
    actions.perform(WheelState::AppAction::back, "editor.desktop", "Editor", 5);
    EXPECT_EQ(engine.activity()->serial, serial);
    EXPECT_EQ(f.workspace.actions,
              (std::vector<std::string>{"activate editor.desktop", "hide editor.desktop",
                                        "quit editor.desktop"}));
}

TEST(EngineActions, DescribeGivesTitleIconAndCurrentMark) {
    ActionFixture f;
    auto& engine = f.start();
    engine.actions().hooks().activeSetup = [] { return std::optional<Uuid>(kSetup); };
    f.audioOutputs.devices = {{"hp", "Headphones"}};
    f.audioOutputs.current = "hp";
    f.obsScenes.current = "Intro";
    f.workspace.names["editor.desktop"] = "Editor";
    struct Case {
        GestureAction action;
        std::string title;
        std::string icon;
        bool isCurrent;
    };
    const std::vector<Case> cases{
        {GestureAction::setLevel(0.125), "Set to 13%", "dial.medium", false},
        {GestureAction::stepLevel(0.05), "Up 5%", "plus", false},
        {GestureAction::stepLevel(-0.125), "Down 13%", "minus", false},
        {GestureAction::stepLevel(0), "Down 0%", "minus", false},
        {GestureAction::uaToggle("input/Solo/"), "Solo", "switch.2", false},
        {GestureAction::uaToggle("//"), "Toggle", "switch.2", false},
        {GestureAction::recallScene(kScene), "Live", "theatermasks", false},
        {GestureAction::recallScene(kSetup), "Scene", "theatermasks", false},
        {GestureAction::switchSetup(kSetup), "Studio", "rectangle.stack", true},
        {GestureAction::switchSetup(kScene), "Setup", "rectangle.stack", false},
        {GestureAction::runShortcut(""), "Shortcut", "square.stack.3d.up.fill", false},
        {GestureAction::pressKeys(std::nullopt), "Keys", "keyboard", false},
        {GestureAction::pressKeys(KeyAction::media(MediaKey::playPause)), "Play/Pause", "keyboard",
         false},
        {GestureAction::openApp("editor.desktop"), "Editor", "app:editor.desktop", false},
        {GestureAction::openApp("x.desktop"), "App", "app:x.desktop", false},
        {GestureAction::runCommand("echo 123456789012345678901234567890"),
         "echo 1234567890123456789", "terminal", false},
        {GestureAction::runCommand(""), "Command", "terminal", false},
        {GestureAction::setOutputDevice("hp"), "Headphones", "headphones", true},
        {GestureAction::setOutputDevice("tv"), "Output", "hifispeaker.fill", false},
        {GestureAction::obsScene("Intro"), "Intro", "rectangle.on.rectangle", true},
        {GestureAction::obsScene(""), "OBS Scene", "rectangle.on.rectangle", false},
        {GestureAction::none(), "No Choice", "xmark", false},
        {GestureAction::resetToDefault(), "Reset", "arrow.counterclockwise", false},
        {GestureAction::toggleShift(), "Shift On", "shift", false},
    };
    for (const auto& c : cases) {
        const auto item = engine.actions().describe(c.action);
        EXPECT_EQ(item.title, c.title);
        EXPECT_EQ(item.icon, c.icon) << c.title;
        EXPECT_EQ(item.isCurrent, c.isCurrent) << c.title;
        EXPECT_EQ(item.action, c.action);
        EXPECT_FALSE(item.appAction);
    }
    engine.banks().setShifted(true);
    EXPECT_EQ(engine.actions().describe(GestureAction::toggleShift()).title, "Shift Off");
}

}  // namespace
}  // namespace veldrin::test::engine_actions_tests
