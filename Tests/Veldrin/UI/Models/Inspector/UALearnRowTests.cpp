#include "Veldrin/UI/Models/Inspector/UALearnRow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/UAConsoleFixture.h"
#include "VeldrinCore/Targets/UA/UALearnWriter.h"

namespace veldrin::test::u_a_learn_row_tests {
namespace {

using test::uaChannel;
using Kind = UAChannel::Kind;

const std::string kMic = "/devices/0/inputs/0";
const std::string kBass = "/devices/0/inputs/5";

class UALearnRowTest : public ::testing::Test {
  protected:
    UALearnRowTest()
        : console(fixture.scheduler, fixture.defaults,
                  {uaChannel(kMic, "Mic 1", Kind::input), uaChannel(kBass, "Bass", Kind::input)}) {
        engine = &fixture.make();
    }

    UALearnRow row(std::int64_t layerID = 5, ControlEngine* on = nullptr) {
        return UALearnRow(console.session, writer, console.catalog,
                          CapturedMapping(on ? *on : *engine, layerID));
    }
    // Console's values as a run starts: what it records before it reports moves.
    void startingValues() {
        console.settle();
        for (const auto& channel : {kMic, kBass}) {
            move(channel + "/FaderLevelTapered", 0.5);
            move(channel + "/Mute", false);
        }
    }
    // Starts learning for `layerID` and waits until the run reports moves.
    void learnReady(std::int64_t layerID = 5) {
        row(layerID).learn();
        startingValues();
        fixture.scheduler.advance(UALearnSession::kReadyDelay);
    }
    void move(const std::string& path, const Json& value) {
        console.engine.setValue(path, value);
        console.settle();
    }
    EncoderMapping mapping(std::int64_t layerID = 5) const {
        return engine->config().mapping(layerID);
    }

    test::EngineFixture fixture;
    test::UAConsoleFixture console;
    ControlEngine* engine = nullptr;
    // The app's learn callback; the engine it falls back on is never the one learning here.
    UALearnWriter writer{console.session, console.catalog, [] { return nullptr; }};
};

TEST_F(UALearnRowTest, LearningAFaderThenAMuteWalksThroughTheCaptions) {
    EXPECT_EQ(row().caption(), "Click Learn, then move a control in Console");
    EXPECT_TRUE(row().canLearn());
    row().learn();
    EXPECT_TRUE(row().isLearning());
    EXPECT_EQ(row().caption(), "Getting ready…");
    startingValues();
    fixture.scheduler.advance(UALearnSession::kReadyDelay);
    EXPECT_EQ(row().caption(), "Now move a level or click a switch in Console…");

    move(kMic + "/FaderLevelTapered", 0.7);
    EXPECT_EQ(row().caption(), "Learned Mic 1 · Fader. Move a switch too, or click Done.");
    EXPECT_EQ(mapping().kind, TargetKind::uaConsole);
    EXPECT_EQ(mapping().parameter, kMic);
    EXPECT_EQ(mapping().uaTurn, "FaderLevelTapered");

    move(kMic + "/Mute", true);
    EXPECT_EQ(row().caption(), "Learned Mic 1 · Mute. Move a level too, or click Done.");
    EXPECT_EQ(mapping().uaPush, "Mute");

    row().done();
    EXPECT_FALSE(row().isLearning());
    EXPECT_EQ(row().caption(), "Click Learn, then move a control in Console");
}

TEST_F(UALearnRowTest, AMuteOfAnotherChannelIsBoundByItsFullPath) {
    learnReady();
    move(kMic + "/FaderLevelTapered", 0.1);
    move(kBass + "/Mute", true);
    EXPECT_EQ(mapping().parameter, kMic);
    EXPECT_EQ(mapping().uaPush, kBass + "/Mute");
}

TEST_F(UALearnRowTest, AChannelTheCatalogLacksIsCalledChannel) {
    UAChannel unlisted = uaChannel("/devices/0/inputs/9", "Gone", Kind::input);
    writer.start(*engine, 5, {unlisted});
    console.settle();
    move("/devices/0/inputs/9/Mute", false);
    fixture.scheduler.advance(UALearnSession::kReadyDelay);
    move("/devices/0/inputs/9/Mute", true);
    EXPECT_EQ(row().caption(), "Learned Channel · Mute. Move a level too, or click Done.");
    EXPECT_EQ(mapping().parameter, "/devices/0/inputs/9") << "written all the same";
}

TEST_F(UALearnRowTest, ARunEndsByItselfAfterNinetySeconds) {
    row().learn();
    console.settle();
    fixture.scheduler.advance(UALearnSession::kTimeLimit - 0.5);
    EXPECT_TRUE(row().isLearning());
    fixture.scheduler.advance(0.5);
    EXPECT_FALSE(row().isLearning());
    EXPECT_EQ(row().caption(), "Click Learn, then move a control in Console");
}

TEST_F(UALearnRowTest, AnotherControlsLearnMovesTheRunAndLeavingEndsOnlyTheRowsOwnRun) {
    row(5).learn();
    row(6).learn();
    EXPECT_FALSE(row(5).isLearning()) << "one run for the app";
    EXPECT_TRUE(row(6).isLearning());

    row(5).leave();  // the first row goes away: not its run
    EXPECT_TRUE(row(6).isLearning());
    row(5).done();
    EXPECT_TRUE(row(6).isLearning());
    row(6).leave();  // the inspector moved on from the learning control
    EXPECT_FALSE(row(6).isLearning());
}

TEST_F(UALearnRowTest, TheSameLayerOfAnotherControllerIsNotThisRowsRun) {
    test::EngineFixture otherFixture;
    ControlEngine& other = otherFixture.make();
    row(5, &other).learn();
    EXPECT_TRUE(row(5, &other).isLearning());
    EXPECT_FALSE(row(5).isLearning()) << "same layer id, another engine";
    EXPECT_EQ(row(5).caption(), "Click Learn, then move a control in Console");

    row(5).leave();
    row(5).done();
    EXPECT_TRUE(row(5, &other).isLearning()) << "this row ends only its own run";

    startingValues();
    fixture.scheduler.advance(UALearnSession::kReadyDelay);
    move(kMic + "/FaderLevelTapered", 0.9);
    EXPECT_EQ(other.config().mapping(5).uaTurn, "FaderLevelTapered");
    EXPECT_EQ(mapping().kind, TargetKind::none) << "written into the learning controller only";
}

TEST_F(UALearnRowTest, WithoutChannelsLearningCannotStart) {
    test::EngineFixture emptyFixture;
    test::UAConsoleFixture empty(emptyFixture.scheduler, emptyFixture.defaults);
    UALearnWriter emptyWriter{empty.session, empty.catalog, [] { return nullptr; }};
    const UALearnRow idle(empty.session, emptyWriter, empty.catalog,
                          CapturedMapping(emptyFixture.make(), 5));
    EXPECT_FALSE(idle.canLearn());
    EXPECT_EQ(idle.caption(), "Needs UAD Console running");
}

}  // namespace
}  // namespace veldrin::test::u_a_learn_row_tests
