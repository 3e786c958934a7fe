#include <gtest/gtest.h>

#include "Support/EngineFixture.h"

namespace veldrin::test {
namespace {

TEST(ControlEngineLifecycle, AHardwareEngineBuildsTargetsStartsItsDriverAndMidi) {
    EngineFixture f;
    AppConfig config;
    auto mapping = config.mapping(3);
    mapping.kind = TargetKind::obs;
    config.setMapping(mapping);
    f.store(config);

    auto& engine = f.make();
    EXPECT_EQ(engine.config().mapping(3).kind, TargetKind::obs);
    EXPECT_EQ(f.midiStarts, 1);
    EXPECT_EQ(f.driver->host(), &engine);
    ASSERT_NE(f.targets.last(3), nullptr);
    EXPECT_EQ(f.targets.last(3)->calls().front(), "start");
    EXPECT_NE(std::find(f.driver->calls().begin(), f.driver->calls().end(), "start"),
              f.driver->calls().end());
}

TEST(ControlEngineLifecycle, AnEngineWithoutHardwareTouchesNothing) {
    EngineFixture f;
    AppConfig config;
    auto mapping = config.mapping(3);
    mapping.kind = TargetKind::obs;
    config.setMapping(mapping);
    f.store(config);

    auto& engine = f.make(false);
    EXPECT_TRUE(f.targets.built.empty());
    EXPECT_EQ(f.midiStarts, 0);
    EXPECT_TRUE(f.driver->calls().empty());
    for (int id = 0; id < 512; ++id) EXPECT_EQ(engine.state().targets[id], nullptr);

    const int writes = f.defaults.writeCount;
    f.assign(5, TargetKind::command);
    f.scheduler.advance(1.0);
    EXPECT_TRUE(engine.canUndo());
    EXPECT_EQ(f.defaults.writeCount, writes);  // never saves
    EXPECT_TRUE(f.targets.built.empty());
    engine.setReturnSetupID(Uuid{});
    EXPECT_FALSE(f.defaults.contains("VeldrinCore.config.v1.returnSetup"));
}

TEST(ControlEngineLifecycle, AFailingMidiStartIsKeptAsTheEngineError) {
    EngineFixture f;
    f.midiFailure = "snd_seq_open failed (error -2: No such file or directory)";
    auto& engine = f.make();
    EXPECT_EQ(*engine.state().midiError, f.midiFailure);
}

}  // namespace
}  // namespace veldrin::test
