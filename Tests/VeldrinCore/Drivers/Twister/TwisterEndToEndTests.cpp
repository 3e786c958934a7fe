#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeTwister.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test::twister_end_to_end_tests {
namespace {

// A fake Twister on the fake MIDI system, the MIDI engine on it, and a control engine driving
// the real Twister driver with recording targets.
class TwisterEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppConfig config;
        auto mapping = config.mapping(5);
        mapping.kind = TargetKind::obs;
        config.setMapping(mapping);
        ConfigurationStorage(defaults, secrets).save(config, "VeldrinCore.config.v1");

        engine = std::make_unique<ControlEngine>(
            std::make_unique<TwisterDriver>(
                1, TwisterDriverServices{midiEngine, scheduler, scheduler, defaults}),
            true,
            EngineServices{scheduler, scheduler, defaults, secrets, targets,
                           [this]() -> std::optional<std::string> {
                               if (auto error = midiEngine.start()) return error->description();
                               return std::nullopt;
                           }});
        scheduler.advance(1);
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    RecordingTargetFactory targets;
    MidiEngine midiEngine{midi, scheduler, scheduler, files};
    FakeTwister twister{midi, scheduler};
    std::unique_ptr<ControlEngine> engine;
};

TEST_F(TwisterEndToEndTest, TheTwisterIsBoundAndATargetReportComesBackAsItsRing) {
    EXPECT_TRUE(engine->connection()->isConnected());
    auto target = targets.last(5);
    ASSERT_NE(target, nullptr);
    twister.takeReceived();

    target->fireExternalChange(0.5);
    EXPECT_EQ(twister.takeReceivedHex(), "B0 05 40");

    twister.controlChange(1, 5, 70);
    EXPECT_EQ(*engine->lastMessage().text, "Ch 1 \u00B7 CC 5 \u00B7 70");
}

TEST_F(TwisterEndToEndTest, AKnobTurnReachesItsTarget) {
    auto target = targets.last(5);
    ASSERT_NE(target, nullptr);
    target->clearCalls();
    twister.controlChange(1, 5, 127);
    EXPECT_EQ(target->takeCalls(), std::vector<std::string>{"encoderChanged 1"});
}

}  // namespace
}  // namespace veldrin::test::twister_end_to_end_tests
