#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeSocketFactory.h"
#include "Support/FakeUAMixerEngine.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/UA/UAConsoleTarget.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"
#include "VeldrinCore/Targets/UA/UASoloWatcher.h"
#include "VeldrinCore/Targets/UA/UATargetFactory.h"

namespace veldrin::test::ua_console_target_tests {
namespace {

using Strings = std::vector<std::string>;
using Texts = std::vector<std::optional<std::string>>;
using Statuses = std::vector<std::optional<TargetStatus>>;

const std::string kInput = "/devices/0/inputs/3";
const std::string kMinus = "\u2212";

Strings withPrefix(const Strings& commands, const std::string& prefix) {
    Strings found;
    for (const auto& c : commands) {
        if (c.starts_with(prefix)) found.push_back(c);
    }
    return found;
}

class UAConsoleTargetTest : public ::testing::Test {
  protected:
    UAConsoleTargetTest() {
        for (int i = 0; i < 4; ++i) {
            const std::string input = "/devices/0/inputs/" + std::to_string(i);
            engine.setValue(input + "/Solo", false);
            engine.setValue(input + "/SoloSafe", false);
            engine.setValue(input + "/Mute", false);
            engine.setValue(input + "/FaderLevelTapered", 0.5);
            engine.setValue(input + "/FaderLevel", -10.0);
            engine.setValue(input + "/sends/1/GainTapered", 0.2);
        }
        engine.setAttributes(kInput + "/FaderLevelTapered",
                             {{"min", -144}, {"max", 12}, {"default", 0}});
        engine.setValue("/devices/0/AltMonSelection", 0);
    }

    // Connects the shared client before the target starts, as when other targets hold it.
    void connect() {
        keepAlive = client.observeConnection([](bool) {});
        settle();
        engine.takeCommands();
    }
    void settle() {
        for (int i = 0; i < 5; ++i) scheduler.runDue();
    }

    std::shared_ptr<UAConsoleTarget> make(const std::string& channel, const std::string& turn,
                                          const std::string& push) {
        auto target =
            std::make_shared<UAConsoleTarget>(channel, turn, push, client, watcher, scheduler);
        target->onExternalChange = [this](double v) { rings.push_back(v); };
        target->onIndicatorChange = [this](bool on) { lights.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> s) { statuses.push_back(s); };
        target->onValueText = [this](std::optional<std::string> t) { texts.push_back(t); };
        target->onAlertChange = [this](bool on) { alerts.push_back(on); };
        target->onSilencedChange = [this](bool on) { silenced.push_back(on); };
        target->start();
        return target;
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    FakeUAMixerEngine engine{sockets, scheduler};
    UAMixerClient client{sockets, scheduler, random};
    UASoloWatcher watcher{client, random};
    Connection keepAlive;
    std::vector<double> rings;
    std::vector<bool> lights;
    Statuses statuses;
    Texts texts;
    std::vector<bool> alerts;
    std::vector<bool> silenced;
};

TEST_F(UAConsoleTargetTest, SubscribesToWhatTheControlsNeedInOrder) {
    connect();
    struct Case {
        const char* name;
        std::string channel, turn, push;
        Strings subscribed;
        bool watchesSolo;
    };
    const std::vector<Case> cases{
        {"fader and mute of an input",
         kInput,
         "FaderLevelTapered",
         "Mute",
         {kInput + "/FaderLevelTapered", kInput + "/Mute", kInput + "/Solo", kInput + "/SoloSafe",
          kInput + "/FaderLevel"},
         true},
        {"a send is not the monitor mix",
         kInput,
         "sends/1/GainTapered",
         "",
         {kInput + "/sends/1/GainTapered", kInput + "/Solo", kInput + "/sends/1/Gain"},
         false},
        {"an aux has no solo",
         "/devices/0/auxs/0",
         "FaderLevelTapered",
         "",
         {"/devices/0/auxs/0/FaderLevelTapered", "/devices/0/auxs/0/FaderLevel"},
         false},
        {"meters",
         kInput,
         "meters",
         "/devices/0/AltMonSelection",
         {"/devices/0/AltMonSelection", kInput + "/Solo", kInput + "/SoloSafe",
          kInput + "/meters/0/MeterLevel", kInput + "/meters/1/MeterLevel"},
         true},
        {"a plug-in parameter shows its own text",
         kInput,
         "effects/1/parameters/2/NormalizedValue",
         "",
         {kInput + "/effects/1/parameters/2/NormalizedValue", kInput + "/Solo",
          kInput + "/SoloSafe", kInput + "/effects/1/parameters/2/StringValue"},
         true},
    };
    for (const auto& c : cases) {
        auto target = make(c.channel, c.turn, c.push);
        scheduler.runDue();  // the commands reach the engine; no reply has come back yet
        const Strings commands = engine.takeCommands();
        Strings subscribed;
        for (const auto& s : withPrefix(commands, "subscribe ")) subscribed.push_back(s.substr(10));
        // The solo watch's own subscriptions follow its read of the device's inputs.
        subscribed.resize(std::min(subscribed.size(), c.subscribed.size()));
        EXPECT_EQ(subscribed, c.subscribed) << c.name;
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "get /devices/0/inputs") > 0,
                  c.watchesSolo)
            << c.name;
        target->stop();
        settle();
        EXPECT_TRUE(engine.subscriptions.empty()) << c.name << ": stop ends every subscription";
        engine.takeCommands();
    }
}

TEST_F(UAConsoleTargetTest, TurnsUseThePropertysRangeAndIgnoreTheirOwnEcho) {
    connect();
    auto target = make(kInput, "FaderLevelTapered", "");
    settle();
    EXPECT_EQ(statuses, Statuses{std::nullopt}) << "the path check found everything";
    rings.clear();
    engine.takeCommands();

    target->encoderChanged(0.5);
    settle();
    EXPECT_EQ(engine.takeCommands(), Strings{"set " + kInput + "/FaderLevelTapered/value -66.0"});
    rings.clear();
    scheduler.advance(0.2);
    engine.setValue(kInput + "/FaderLevelTapered", -144);
    settle();
    EXPECT_TRUE(rings.empty()) << "0.2 s after the turn the value is the turn's echo";
    scheduler.advance(0.2);
    engine.setValue(kInput + "/FaderLevelTapered", 20);
    engine.setValue(kInput + "/FaderLevelTapered", "loud");  // not a number: ignored
    engine.setValue(kInput + "/FaderLevelTapered", -144);
    settle();
    EXPECT_EQ(rings, (std::vector<double>{1.0, 0.0}));

    EXPECT_EQ(target->resetToDefault(), 144.0 / 156.0);
    settle();
    EXPECT_EQ(engine.takeCommands(), Strings{"set " + kInput + "/FaderLevelTapered/value 0.0"});
}

TEST_F(UAConsoleTargetTest, ValueTextsInDecibels) {
    struct Case {
        double level;
        std::string text;
    };
    const std::vector<Case> cases{{-12.34, kMinus + "12.3 dB"},
                                  {0, "0.0 dB"},
                                  {6, "6.0 dB"},
                                  {-96, kMinus + "\u221E dB"},
                                  {-95.96, kMinus + "96.0 dB"},
                                  {-200, kMinus + "\u221E dB"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UAConsoleTarget::decibelText(c.level), c.text) << c.level;
    }
    connect();
    auto target = make(kInput, "FaderLevelTapered", "");
    settle();
    engine.setValue(kInput + "/FaderLevel", -6);
    engine.setValue(kInput + "/FaderLevel", "odd");  // ignored on a number path
    settle();
    EXPECT_EQ(texts, (Texts{kMinus + "6.0 dB"}));
}

TEST_F(UAConsoleTargetTest, APluginParameterShowsItsOwnText) {
    const std::string parameter = kInput + "/effects/1/parameters/2";
    engine.setValue(parameter + "/NormalizedValue", 0.3);
    engine.setValue(parameter + "/StringValue", "1 kHz");
    connect();
    auto target = make(kInput, "effects/1/parameters/2/NormalizedValue", "");
    settle();
    engine.setValue(parameter + "/StringValue", "2.5 kHz");
    engine.setValue(parameter + "/StringValue", 7);
    settle();
    EXPECT_EQ(texts, (Texts{"2.5 kHz", std::nullopt}));
}

TEST_F(UAConsoleTargetTest, MetersShowTheLouderChannel) {
    connect();
    auto target = make(kInput, "meters", "");
    settle();
    engine.setValue(kInput + "/meters/0/MeterLevel", -20);
    engine.setValue(kInput + "/meters/1/MeterLevel", -6);
    settle();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_DOUBLE_EQ(rings.back(), 71.0 / 77.0);
    EXPECT_EQ(texts.back(), kMinus + "6.0 dB");
    target->encoderChanged(0.9);
    settle();
    EXPECT_TRUE(withPrefix(engine.takeCommands(), "set ").empty()) << "meters set nothing";

    auto quiet = make("/devices/0/inputs/1", "meters", "");
    settle();
    rings.clear();
    engine.setValue("/devices/0/inputs/1/meters/0/MeterLevel", -120);
    settle();
    EXPECT_EQ(rings, std::vector<double>{0.0});
    EXPECT_EQ(texts.back(), kMinus + "\u221E dB");
}

TEST_F(UAConsoleTargetTest, PressesToggleTheSwitchAndTheLEDAtOnce) {
    struct Case {
        const char* name;
        std::string push;
        std::string path;
        std::string on, off;
    };
    const std::vector<Case> cases{
        {"mute", "Mute", kInput + "/Mute", "true", "false"},
        {"alternate monitor", "/devices/0/AltMonSelection", "/devices/0/AltMonSelection", "1", "0"},
    };
    for (const auto& c : cases) {
        connect();
        lights.clear();
        auto target = make(kInput, "", c.push);
        engine.takeCommands();
        target->pushChanged(true);
        target->pushChanged(false);  // a release sends nothing
        target->pushChanged(true);
        EXPECT_EQ(lights, (std::vector<bool>{true, false})) << c.name << ": before Console answers";
        scheduler.runDue();
        EXPECT_EQ(
            withPrefix(engine.takeCommands(), "set "),
            (Strings{"set " + c.path + "/value " + c.on, "set " + c.path + "/value " + c.off}))
            << c.name;
        target->stop();
        settle();
    }
}

TEST_F(UAConsoleTargetTest, TheSwitchFollowsConsoleAndRecallSetsOnlyAChange) {
    connect();
    auto target = make(kInput, "FaderLevelTapered", "Mute");
    settle();
    engine.setValue(kInput + "/Mute", true);
    settle();
    EXPECT_EQ(lights, (std::vector<bool>{true}));
    engine.takeCommands();
    target->recall(std::nullopt, true);  // already on
    settle();
    EXPECT_TRUE(engine.takeCommands().empty());
    target->recall(0.5, false);
    EXPECT_EQ(lights, (std::vector<bool>{true, false}));
    scheduler.runDue();
    EXPECT_EQ(withPrefix(engine.takeCommands(), "set "),
              (Strings{"set " + kInput + "/FaderLevelTapered/value -66.0",
                       "set " + kInput + "/Mute/value false"}));
}

TEST_F(UAConsoleTargetTest, ToggleGesture) {
    connect();
    auto target = make(kInput, "FaderLevelTapered", "Mute");
    settle();
    engine.setValue("/devices/0/inputs/2/Solo", true);
    settle();
    engine.takeCommands();
    std::vector<bool> results;
    const auto record = [&](bool on) { results.push_back(on); };

    target->toggle("Mute", record);  // the target's own push: like a press, answered at once
    EXPECT_EQ(results, std::vector<bool>{true});
    target->toggle("/devices/0/inputs/2/Solo", record);
    settle();
    target->toggle("effects/9/Power", record);  // Console doesn't answer: no callback
    target->toggle("", record);
    settle();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(withPrefix(engine.takeCommands(), "set "),
              (Strings{"set " + kInput + "/Mute/value true",
                       "set /devices/0/inputs/2/Solo/value false"}));
}

TEST_F(UAConsoleTargetTest, SoloAlertsTheChannelAndSilencesTheOthersOfItsDevice) {
    connect();
    auto own = make(kInput, "FaderLevelTapered", "Mute");
    settle();
    engine.setValue(kInput + "/Solo", true);
    settle();
    EXPECT_EQ(alerts.back(), true);
    EXPECT_TRUE(silenced.empty()) << "its own solo silences nothing";
    engine.setValue(kInput + "/Solo", false);
    engine.setValue("/devices/0/inputs/1/Solo", true);
    settle();
    EXPECT_EQ(alerts.back(), false);
    EXPECT_EQ(silenced, std::vector<bool>{true});
    engine.setValue(kInput + "/SoloSafe", true);
    settle();
    EXPECT_EQ(silenced, (std::vector<bool>{true, false}));
    own->stop();

    silenced.clear();
    alerts.clear();
    auto send = make(kInput, "sends/1/GainTapered", "");
    settle();
    engine.setValue(kInput + "/SoloSafe", false);
    engine.setValue(kInput + "/Solo", true);
    engine.setValue(kInput + "/Solo", false);
    settle();
    EXPECT_TRUE(silenced.empty()) << "a send is never silenced";
    EXPECT_EQ(alerts, (std::vector<bool>{true, false})) << "but alerts with its channel";
}

TEST_F(UAConsoleTargetTest, StatusFollowsTheConnectionAndThePathCheck) {
    engine.stop();
    auto target = make(kInput, "FaderLevelTapered", "Nope");
    settle();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), TargetStatus::error(UAConsoleTarget::kNotRunning));
    target->pushChanged(true);
    EXPECT_TRUE(lights.empty()) << "a press while disconnected is lost";

    engine.start();
    scheduler.advance(3.0);
    settle();
    EXPECT_EQ(statuses.back(),
              TargetStatus::error("Not found in UAD Console: " + kInput + "/Nope"));

    engine.setValue(kInput + "/Nope", false);
    engine.stop();
    scheduler.advance(0.1);
    settle();
    engine.start();
    scheduler.advance(3.0);
    settle();
    EXPECT_EQ(statuses.back(), std::nullopt) << "found after reconnecting";

    statuses.clear();
    auto nothing = make("", "", "");
    EXPECT_EQ(statuses, Statuses{TargetStatus::error("Choose a UA Console channel")});
    nothing->encoderChanged(0.4);
    nothing->pushChanged(true);
    EXPECT_EQ(nothing->resetToDefault(), std::nullopt);
}

TEST_F(UAConsoleTargetTest, ResetBeforeTheDefaultIsKnownDoesNothing) {
    engine.silentPaths.insert(kInput + "/FaderLevelTapered");
    connect();
    auto target = make(kInput, "FaderLevelTapered", "");
    settle();
    EXPECT_EQ(target->resetToDefault(), std::nullopt);
    settle();
    EXPECT_TRUE(withPrefix(engine.takeCommands(), "set ").empty());
    scheduler.advance(3.0);
    settle();
    EXPECT_EQ(statuses.back(),
              TargetStatus::error("Not found in UAD Console: " + kInput + "/FaderLevelTapered"));
}

TEST_F(UAConsoleTargetTest, TheFactoryMakesUAConsoleTargetsOnly) {
    struct Nothing : TargetFactory {
        std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping&,
                                                  const AppConfig&) override {
            return nullptr;
        }
    } others;
    UATargetFactory factory{client, watcher, scheduler, others};
    EncoderMapping mapping = EncoderMapping::factoryDefault(0);
    mapping.kind = TargetKind::uaConsole;
    mapping.parameter = kInput;
    mapping.uaTurn = "FaderLevelTapered";
    EXPECT_TRUE(std::dynamic_pointer_cast<UAConsoleTarget>(factory.makeTarget(mapping, {})));
    mapping.kind = TargetKind::midi;
    EXPECT_FALSE(factory.makeTarget(mapping, {}));
}

}  // namespace
}  // namespace veldrin::test::ua_console_target_tests
