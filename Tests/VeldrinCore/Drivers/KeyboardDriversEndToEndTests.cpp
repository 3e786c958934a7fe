#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeMidiPort.h"
#include "Support/FakeWorkspace.h"
#include "VeldrinCore/Drivers/KompleteKontrol/KompleteKontrolDriver.h"
#include "VeldrinCore/Drivers/SLMkIII/SLMkIIIDriver.h"
#include "VeldrinCore/Engine/EngineEvents.h"

namespace veldrin::test::keyboard_drivers_end_to_end_tests {
namespace {

// The device manager with a Twister (the main controller) and the two keyboard drivers, both
// keyboards plugged in as Linux lists them, and engines with recording targets.
class KeyboardDriversEndToEndTest : public ::testing::Test, public DeviceManagerFixture {
  protected:
    static constexpr const char* kKKDAW = "Komplete Kontrol S49 MK2 MIDI 2";
    static constexpr const char* kInControl = "SL MkIII MIDI 2";

    void SetUp() override {
        const auto kk = system.addDevice("Komplete Kontrol S49 MK2", 4901, true, true,
                                         "Komplete Kontrol S49 MK2 MIDI 1");
        system.addEntity(kk, kKKDAW, true, true);
        const auto sl = system.addDevice("SL MkIII", 3001, true, true, "SL MkIII MIDI 1");
        system.addEntity(sl, kInControl, true, true);
        kkDAW = std::make_unique<FakeMidiPort>(system, kKKDAW);
        slPort = std::make_unique<FakeMidiPort>(system, kInControl);

        ControllerModels models{
            DeviceManagerFixture::model("Twister", "VeldrinCore.config.v1", true)};
        models.push_back(
            {"Komplete Kontrol", [this]() -> std::unique_ptr<ControllerDriver> {
                 return std::make_unique<KompleteKontrolDriver>(
                     KompleteKontrolDriverServices{midi, scheduler, scheduler, workspace});
             }});
        models.push_back({"SL MkIII", [this]() -> std::unique_ptr<ControllerDriver> {
                              return std::make_unique<SLMkIIIDriver>(
                                  SLMkIIIDriverServices{midi, scheduler, workspace});
                          }});
        EngineServices services{scheduler,
                                scheduler,
                                defaults,
                                secrets,
                                targets,
                                [this]() -> std::optional<std::string> {
                                    if (auto error = midi.start()) return error->description();
                                    return std::nullopt;
                                }};
        manager = DeviceManager::make(models, std::move(services), midi);
        scheduler.runDue();

        assign("Komplete Kontrol", 0, TargetKind::hueLight);
        assign("SL MkIII", 0, TargetKind::obs);
        scheduler.advance(1);
        kkDAW->takeReceivedHex();
        slPort->takeReceivedHex();
    }

    // The last target built for slot 0 with `kind` (each keyboard's knob has its own kind).
    RecordingTarget* knob(TargetKind kind) const {
        for (auto it = targets.built.rbegin(); it != targets.built.rend(); ++it) {
            if (it->id == 0 && it->kind == kind)
                return dynamic_cast<RecordingTarget*>(it->target.get());
        }
        return nullptr;
    }

    FakeWorkspace workspace;
    std::unique_ptr<FakeMidiPort> kkDAW;
    std::unique_ptr<FakeMidiPort> slPort;
};

TEST_F(KeyboardDriversEndToEndTest, BothKeyboardsGetEnginesAndAreBoundToTheirPorts) {
    EXPECT_EQ(engineNames(), (std::vector<std::string>{"Twister", "Komplete Kontrol", "SL MkIII"}));
    for (const char* name : {"Komplete Kontrol", "SL MkIII"}) {
        const auto& connection = *engine(name).connection();
        EXPECT_TRUE(connection.isConnected()) << name;
    }
    EXPECT_EQ(engine("Komplete Kontrol").connection()->connection()->output, kKKDAW);
    EXPECT_EQ(engine("SL MkIII").connection()->connection()->input, kInControl);
    EXPECT_TRUE(manager->isAnyControllerConnected());
}

TEST_F(KeyboardDriversEndToEndTest, TurnsReachTheTargetsAndTheirValuesComeBack) {
    auto* kkRecording = knob(TargetKind::hueLight);
    auto* slRecording = knob(TargetKind::obs);
    ASSERT_TRUE(kkRecording && slRecording);
    kkRecording->clearCalls();
    slRecording->clearCalls();

    kkDAW->controlChange(16, 0x50, 6);  // two detents
    ASSERT_EQ(kkRecording->calls().size(), 1u);
    EXPECT_TRUE(kkRecording->calls().front().starts_with("encoderChanged"))
        << kkRecording->calls().front();
    EXPECT_EQ(*engine("Komplete Kontrol").lastMessage().text, "Ch 16 \u00B7 CC 80 \u00B7 6");

    slPort->controlChange(16, 21, 3);
    ASSERT_EQ(slRecording->calls().size(), 1u);
    EXPECT_TRUE(slRecording->calls().front().starts_with("encoderChanged"));

    scheduler.advance(5);
    kkDAW->takeReceivedHex();
    slPort->takeReceivedHex();
    kkRecording->fireExternalChange(0.5);
    slRecording->fireExternalChange(1.0);
    EXPECT_TRUE(kkDAW->takeReceivedHex().starts_with("BF 50 40")) << "knob 1's value";
    EXPECT_TRUE(slPort->takeReceivedHex().starts_with("BF 15 7F")) << "encoder 1's value";
}

TEST_F(KeyboardDriversEndToEndTest, ARunningDAWTakesBothKeyboards) {
    workspace.launch("com.bitwig.BitwigStudio.desktop", "Bitwig Studio");
    scheduler.runDue();
    EXPECT_EQ(kkDAW->takeReceivedHex(), "BF 02 00");
    EXPECT_EQ(slPort->takeReceivedHex(), "F0 00 20 29 02 0A 01 01 00 F7");
    for (const char* name : {"Komplete Kontrol", "SL MkIII"}) {
        EXPECT_FALSE(engine(name).isConnected()) << name;
        EXPECT_EQ(*engine(name).events().deviceNote(), "In use by Bitwig Studio") << name;
    }
    workspace.terminate("com.bitwig.BitwigStudio.desktop");
    scheduler.runDue();
    EXPECT_EQ(kkDAW->takeReceivedHex(), "BF 01 03");
    EXPECT_TRUE(engine("SL MkIII").isConnected());
}

}  // namespace
}  // namespace veldrin::test::keyboard_drivers_end_to_end_tests
