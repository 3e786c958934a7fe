#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeTwister.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test::profile_end_to_end_tests {
namespace {

// A controller of the user's own, with lit pads, installed beside the built-in descriptions.
constexpr std::string_view kLitPads = R"({
  "name": "Lit Pads", "match": ["LitPads"], "channel": 1,
  "controls": [
    { "type": "knob", "count": 2, "cc": 1, "light": { "cc": 40 } },
    { "type": "pad", "count": 2, "note": 36, "light": { "note": 36 } }
  ]
})";

// The descriptions as the app loads them (the source tree's Devices folder and the user's
// folder), a described controller plugged into the fake MIDI system, and a control engine
// driving that description's generic driver with recording targets.
class ProfileEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(VELDRIN_SOURCE_DEVICES_DIR))) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            files.write("/builtin/" + entry.path().filename().string(), text.str());
        }
        DeviceProfiles profiles(files, std::string("/builtin"));
        files.write(profiles.userFolder() + "/Lit Pads.json", std::string(kLitPads));
        loaded = profiles.load();
        ASSERT_EQ(profiles.problems(), std::vector<std::string>{});
    }

    // Binds the loaded description `shortName` to a device named `portName`, with slot 0 a
    // target of the engine.
    void bind(const std::string& shortName, const std::string& portName) {
        const auto found = std::find_if(loaded.begin(), loaded.end(), [&](const auto& profile) {
            return profile.layout.shortName == shortName;
        });
        ASSERT_NE(found, loaded.end()) << shortName;
        device = std::make_unique<FakeTwister>(midi, scheduler, portName, 4242);

        AppConfig config;
        for (int slot : {0, 8, 16}) {
            auto mapping = config.mapping(slot);
            mapping.kind = TargetKind::obs;
            config.setMapping(mapping);
        }
        ConfigurationStorage(defaults, secrets).save(config, found->layout.configKey);

        engine = std::make_unique<ControlEngine>(
            std::make_unique<ProfileDriver>(
                *found, 1, ProfileDriverServices{midiEngine, scheduler, scheduler, defaults}),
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
    std::vector<ResolvedProfile> loaded;
    std::unique_ptr<FakeTwister> device;
    std::unique_ptr<ControlEngine> engine;
};

TEST_F(ProfileEndToEndTest, ABuiltInControllerIsBoundAndDrivesItsTargets) {
    bind("nanoKONTROL2", "nanoKONTROL2 SLIDER/KNOB");
    ASSERT_TRUE(engine->connection()->isConnected());
    EXPECT_EQ(defaults.integerValue("VeldrinCore.device.nanoKONTROL2.midiDevice"), 4242);
    auto knob = targets.last(0);
    ASSERT_NE(knob, nullptr);
    knob->clearCalls();
    device->controlChange(1, 16, 127);
    EXPECT_EQ(knob->takeCalls(), std::vector<std::string>{"encoderChanged 1"});
    EXPECT_EQ(*engine->lastMessage().text, "Ch 1 \u00B7 CC 16 \u00B7 127");
}

TEST_F(ProfileEndToEndTest, AUserControllerGetsItsFeedbackBytes) {
    bind("Lit Pads", "LitPads USB");
    ASSERT_TRUE(engine->connection()->isConnected());
    auto knob = targets.last(0);
    ASSERT_NE(knob, nullptr);
    device->takeReceived();

    knob->clearCalls();
    device->controlChange(1, 1, 127);
    EXPECT_EQ(knob->takeCalls(), std::vector<std::string>{"encoderChanged 1"});
    // The ring follows the turn on the knob's value light.
    EXPECT_EQ(device->takeReceivedHex(), "B0 28 7F");

    scheduler.advance(5);
    knob->fireExternalChange(0.5);
    EXPECT_EQ(device->takeReceivedHex(), "B0 28 40");
}

}  // namespace
}  // namespace veldrin::test::profile_end_to_end_tests
