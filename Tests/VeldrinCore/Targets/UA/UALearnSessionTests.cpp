#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeSocketFactory.h"
#include "Support/FakeUAMixerEngine.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/UA/UALearnSession.h"
#include "VeldrinCore/Targets/UA/UALearnWriter.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin::test::ua_learn_session_tests {
namespace {

using Learned = UALearnSession::Learned;

const std::string kInput = "/devices/0/inputs/3";

UAChannel input(const std::string& path, std::vector<std::string> sends = {"AUX 1", "AUX 2"}) {
    UAChannel channel;
    channel.path = path;
    channel.name = "Vox";
    channel.kind = UAChannel::Kind::input;
    channel.deviceName = "Apollo";
    channel.sends = std::move(sends);
    return channel;
}

class UALearnSessionTest : public ::testing::Test {
  protected:
    UALearnSessionTest() {
        session.onLearn = [this](const Learned& l) { learned.push_back(l); };
    }
    void settle() {
        for (int i = 0; i < 5; ++i) scheduler.runDue();
    }
    // Sets values in Console and lets their reports arrive.
    void move(const std::string& control, const Json& value) {
        engine.setValue(kInput + "/" + control, value);
        settle();
    }
    void startReady(std::int64_t slot = 5) {
        session.start(slot, {input(kInput)});
        settle();
        move("FaderLevelTapered", 0.5);
        move("Mute", false);
        move("Solo", 0);
        scheduler.advance(UALearnSession::kReadyDelay);
        ASSERT_TRUE(*session.isReady());
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    FakeUAMixerEngine engine{sockets, scheduler};
    UALearnSession session{
        scheduler, [this] { return std::make_unique<UAMixerClient>(sockets, scheduler, random); }};
    std::vector<Learned> learned;
};

TEST_F(UALearnSessionTest, SubscribesOnceToEachNodeHoldingWatchedControls) {
    session.start(5, {input(kInput)});
    settle();
    EXPECT_EQ(engine.subscriptions,
              (std::set<std::string>{kInput, kInput + "/sends/0", kInput + "/sends/1"}));
    EXPECT_EQ(session.slot().get(), 5);

    session.stop();
    settle();
    EXPECT_FALSE(engine.hasConnection()) << "the private connection ends with the session";

    session.start(6, {});
    settle();
    EXPECT_EQ(engine.connectionCount, 1) << "nothing watched: the client never connects";
}

TEST_F(UALearnSessionTest, LearnsOnlyRealMovesAfterTheFirstSecond) {
    session.start(5, {input(kInput)});
    settle();
    move("FaderLevelTapered", 0.5);
    move("FaderLevelTapered", 0.1);  // a move while getting ready only sets the start value
    scheduler.advance(0.99);
    EXPECT_FALSE(*session.isReady());
    scheduler.advance(0.01);
    EXPECT_TRUE(learned.empty());

    move("FaderLevelTapered", 0.1004);  // within the threshold
    move("FaderLevelTapered", 0.1);
    EXPECT_TRUE(learned.empty());
    move("FaderLevelTapered", 0.1006);
    move("FaderLevelTapered", 0.4);  // the same control again: reported once
    move("Pan", 0.2);                // first value after ready: only recorded
    move("SoloSafe", true);          // not a choosable control
    move("SoloSafe", false);
    move("sends/1/Bypass", "off");  // not a number: a start value, never learned
    move("sends/1/Bypass", "on");
    ASSERT_EQ(learned, (std::vector<Learned>{{5, kInput, "FaderLevelTapered", false, false}}));

    move("Pan", 0.3);
    move("Mute", false);  // its first value
    move("Mute", true);
    move("sends/1/GainTapered", 0.3);
    move("sends/1/GainTapered", 0.7);
    move("FaderLevelTapered", 0.2);
    EXPECT_EQ(learned, (std::vector<Learned>{
                           {5, kInput, "FaderLevelTapered", false, false},
                           {5, kInput, "Pan", false, false},
                           {5, kInput, "Mute", true, false},
                           {5, kInput, "sends/1/GainTapered", false, true},
                           {5, kInput, "FaderLevelTapered", false, true},
                       }));
    EXPECT_EQ(session.lastLearned().get(), learned.back());
}

TEST_F(UALearnSessionTest, ASwitchIsLearnedWhenItsStateChanges) {
    startReady();
    move("Solo", 0.0);  // still off
    move("Solo", 1);
    EXPECT_EQ(learned, (std::vector<Learned>{{5, kInput, "Solo", true, false}}));
}

TEST_F(UALearnSessionTest, TheSessionEndsItselfAfterNinetySeconds) {
    startReady();
    move("Mute", true);
    scheduler.advance(UALearnSession::kTimeLimit - UALearnSession::kReadyDelay - 0.01);
    EXPECT_TRUE(session.slot()->has_value());
    scheduler.advance(0.01);
    settle();
    EXPECT_FALSE(session.slot()->has_value());
    EXPECT_FALSE(*session.isReady());
    EXPECT_FALSE(engine.hasConnection());
    move("Mute", false);
    EXPECT_EQ(learned.size(), 1u);
    EXPECT_EQ(session.lastLearned().get(), learned.back()) << "the last record stays shown";
}

TEST_F(UALearnSessionTest, StartingAgainDiscardsTheRunningSession) {
    startReady();
    move("Mute", true);
    session.start(7, {input(kInput)});
    settle();
    EXPECT_EQ(session.lastLearned().get(), std::nullopt);
    EXPECT_FALSE(*session.isReady());
    EXPECT_EQ(engine.connectionCount, 2);
    move("Mute", false);  // a start value of the new session, not a move
    scheduler.advance(UALearnSession::kReadyDelay);
    move("Mute", true);
    scheduler.advance(UALearnSession::kTimeLimit - 2);
    EXPECT_TRUE(session.slot()->has_value()) << "the old time limit was cancelled";
    EXPECT_EQ(learned, (std::vector<Learned>{{5, kInput, "Mute", true, false},
                                             {7, kInput, "Mute", true, false}}));
}

TEST_F(UALearnSessionTest, StoppingFromTheLearnCallbackIsSafe) {
    session.onLearn = [this](const Learned&) { session.stop(); };
    startReady();
    move("Mute", true);
    settle();
    EXPECT_FALSE(session.slot()->has_value());
    EXPECT_TRUE(session.lastLearned()->has_value());
}

// Writing learned controls into mappings.
class UALearnedApplyTest : public ::testing::Test {
  protected:
    UALearnedApplyTest() {
        const std::vector<UAChannel> channels{input("/devices/0/inputs/1", {}),
                                              input("/devices/0/inputs/2", {})};
        const std::string text = toJson(channels).dump();
        defaults.setData(UAMixerCatalog::kCacheKey, Bytes(text.begin(), text.end()));
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    InMemoryStore defaults;
    UAMixerClient client{sockets, scheduler, random};
    std::optional<UAMixerCatalog> catalog;
};

TEST_F(UALearnedApplyTest, WritesTheLearnedControlKeepingThePushConsistent) {
    catalog.emplace(client, defaults);
    const std::string in1 = "/devices/0/inputs/1", in2 = "/devices/0/inputs/2";
    const std::string aux = "/devices/0/auxs/0";  // not in the catalog
    struct Case {
        const char* name;
        std::string parameter, turn, push;
        Learned learned;
        std::string wantParameter, wantTurn, wantPush;
    };
    const std::vector<Case> cases{
        {"switch on an empty mapping", "", "", "", {1, in2, "Solo", true, false}, in2, "", "Solo"},
        {"switch of the mapping's channel",
         in1,
         "Pan",
         "Mute",
         {1, in1, "Solo", true, false},
         in1,
         "Pan",
         "Solo"},
        {"switch of another channel",
         in1,
         "FaderLevelTapered",
         "Mute",
         {1, in2, "Solo", true, false},
         in1,
         "FaderLevelTapered",
         in2 + "/Solo"},
        {"turn on an empty mapping",
         "",
         "",
         "",
         {1, in2, "FaderLevelTapered", false, false},
         in2,
         "FaderLevelTapered",
         "Mute"},
        {"turn with no push but a turn",
         in1,
         "Pan",
         "",
         {1, in2, "FaderLevelTapered", false, false},
         in2,
         "FaderLevelTapered",
         ""},
        {"the push follows to the new channel",
         in1,
         "Pan",
         "Mute",
         {1, in2, "FaderLevelTapered", false, false},
         in2,
         "FaderLevelTapered",
         "Mute"},
        {"a push learned in the session stays",
         in1,
         "Pan",
         "Mute",
         {1, in2, "FaderLevelTapered", false, true},
         in2,
         "FaderLevelTapered",
         in1 + "/Mute"},
        {"a push the new channel lacks stays",
         in1,
         "Pan",
         "Solo",
         {1, aux, "FaderLevelTapered", false, false},
         aux,
         "FaderLevelTapered",
         in1 + "/Solo"},
        {"a whole path into the new channel becomes relative",
         in1,
         "Pan",
         in2 + "/Solo",
         {1, in2, "FaderLevelTapered", false, false},
         in2,
         "FaderLevelTapered",
         "Solo"},
        {"a whole path elsewhere stays",
         in1,
         "Pan",
         "/devices/0/AltMonSelection",
         {1, in2, "Pan", false, false},
         in2,
         "Pan",
         "/devices/0/AltMonSelection"},
        {"turn of the mapping's own channel",
         in1,
         "Pan",
         "Mute",
         {1, in1, "FaderLevelTapered", false, true},
         in1,
         "FaderLevelTapered",
         "Mute"},
    };
    for (const auto& c : cases) {
        EncoderMapping mapping = EncoderMapping::factoryDefault(1);
        mapping.kind = TargetKind::keyboard;
        mapping.parameter = c.parameter;
        mapping.uaTurn = c.turn;
        mapping.uaPush = c.push;
        mapping.keyStep = 9;
        applyLearned(mapping, c.learned, *catalog);
        EXPECT_EQ(mapping.kind, TargetKind::uaConsole) << c.name;
        EXPECT_EQ(mapping.parameter, c.wantParameter) << c.name;
        EXPECT_EQ(mapping.uaTurn, c.wantTurn) << c.name;
        EXPECT_EQ(mapping.uaPush, c.wantPush) << c.name;
        EXPECT_EQ(mapping.keyStep, 9) << c.name << ": nothing else changes";
    }
}

// The controllers, a UA Mixer Engine, the catalog and a learning session a writer is put on.
class UALearnWriterTest : public ::testing::Test {
  protected:
    DeviceManagerFixture devices;
    DeviceManager& manager = devices.make();
    FakeSocketFactory sockets{devices.scheduler};
    SequentialRandomSource random;
    FakeUAMixerEngine engine{sockets, devices.scheduler};
    UAMixerClient client{sockets, devices.scheduler, random};
    UAMixerCatalog catalog{client, devices.defaults};
    UALearnSession session{
        devices.scheduler,
        [this] { return std::make_unique<UAMixerClient>(sockets, devices.scheduler, random); }};
};

TEST_F(UALearnWriterTest, WritesIntoTheEngineTheSessionStartedFor) {
    UALearnWriter writer{session, catalog, [&] { return &manager.current(); }};
    const auto settle = [&] {
        for (int i = 0; i < 5; ++i) devices.scheduler.runDue();
    };

    ControlEngine& twister = devices.engine("Twister");
    ControlEngine& kk = devices.engine("KK");
    manager.setCurrent(twister);
    session.start(256 + 2, {input(kInput)});
    settle();
    engine.setValue(kInput + "/Mute", false);
    settle();
    devices.scheduler.advance(UALearnSession::kReadyDelay);
    manager.setCurrent(kk);  // the user looks at another controller meanwhile
    engine.setValue(kInput + "/Mute", true);
    settle();

    const EncoderMapping written = twister.config().mapping(256 + 2);
    EXPECT_EQ(written.kind, TargetKind::uaConsole);
    EXPECT_EQ(written.parameter, kInput);
    EXPECT_EQ(written.uaPush, "Mute");
    EXPECT_NE(kk.config().mapping(256 + 2).kind, TargetKind::uaConsole);
    EXPECT_TRUE(twister.canUndo()) << "one undoable configuration change";
}

TEST_F(UALearnWriterTest, ARunStartedForAnEngineWritesThereWhicheverIsCurrent) {
    UALearnWriter writer{session, catalog, [&] { return &manager.current(); }};
    ControlEngine& twister = devices.engine("Twister");
    ControlEngine& kk = devices.engine("KK");
    manager.setCurrent(kk);
    EXPECT_EQ(writer.engine(), nullptr) << "no run";
    writer.start(twister, 4, {input(kInput)});
    EXPECT_EQ(writer.engine(), &twister);
    EXPECT_EQ(session.slot().get(), 4);

    session.onLearn(UALearned{4, kInput, "Mute", true, false});
    EXPECT_EQ(twister.config().mapping(4).uaPush, "Mute");
    EXPECT_NE(kk.config().mapping(4).kind, TargetKind::uaConsole);

    session.start(5, {input(kInput)});  // a run started without naming an engine
    EXPECT_EQ(writer.engine(), &kk);
    session.stop();
    EXPECT_EQ(writer.engine(), nullptr);
}

TEST_F(UALearnWriterTest, WritesNothingWhenTheEngineItStartedForIsGone) {
    const ControlEngine* gone = nullptr;
    UALearnWriter writer{session, catalog, [&] { return &manager.current(); },
                         [&](const ControlEngine* e) { return e != gone; }};
    const auto settle = [&] {
        for (int i = 0; i < 5; ++i) devices.scheduler.runDue();
    };

    ControlEngine& twister = devices.engine("Twister");
    manager.setCurrent(twister);
    session.start(2, {input(kInput)});
    settle();
    engine.setValue(kInput + "/Mute", false);
    settle();
    devices.scheduler.advance(UALearnSession::kReadyDelay);
    gone = &twister;  // the engine went away while learning
    engine.setValue(kInput + "/Mute", true);
    settle();

    EXPECT_NE(twister.config().mapping(2).kind, TargetKind::uaConsole);
    EXPECT_FALSE(twister.canUndo());
}

TEST_F(UALearnWriterTest, ALearnedValueOutsideTheLayerIDsWritesNothing) {
    UALearnWriter writer{session, catalog, [&] { return &manager.current(); }};
    ControlEngine& twister = devices.engine("Twister");
    manager.setCurrent(twister);
    session.start(2, {input(kInput)});
    devices.scheduler.runDue();

    for (const std::int64_t slot : {std::int64_t{-1}, std::int64_t{512}, std::int64_t{1} << 40}) {
        session.onLearn(UALearned{slot, kInput, "Mute", true, false});
        EXPECT_FALSE(twister.canUndo()) << "slot " << slot;
    }
    session.onLearn(UALearned{511, kInput, "Mute", true, false});
    EXPECT_EQ(twister.config().mapping(511).kind, TargetKind::uaConsole) << "the last layer id";
}

}  // namespace
}  // namespace veldrin::test::ua_learn_session_tests
