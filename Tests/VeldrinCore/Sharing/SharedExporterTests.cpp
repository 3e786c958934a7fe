#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SharingFixture.h"
#include "Support/ModelPrinting.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Sharing/SharedExporter.h"

namespace veldrin::test::shared_exporter_tests {
namespace {

using Names = SharedControl::Names;

class SharedExporterTest : public ::testing::Test, public SharingFixture {
  protected:
    SharedExporter exporter(std::optional<std::string> version = "0.1.0") {
        return SharedExporter(*engine, sources, std::move(version));
    }

    static SharedExporter::NamesFunction noNames() {
        return [](const EncoderMapping&) { return Names{}; };
    }
};

TEST_F(SharedExporterTest, ATwisterHasNoControllerFileAndItsSetupFileNoDescription) {
    make(false);
    EXPECT_EQ(exporter().sharedController(), std::nullopt);
    const SharedFile setup = exporter().sharedSetup("Twister Setup", noNames());
    EXPECT_EQ(setup.kind, SharedFile::Kind::setup);
    EXPECT_EQ(setup.controller, "Twister");
    EXPECT_EQ(setup.controllerName, "Midi Fighter Twister");
    EXPECT_EQ(setup.device, std::nullopt);
    EXPECT_EQ(setup.setupName, "Twister Setup");
    EXPECT_EQ(setup.controls, std::vector<SharedControl>{});
}

TEST_F(SharedExporterTest, AControllerFileCarriesTheDescriptionAsLoadedUnderTheUnitsNames) {
    makeDescribed(kPadBox, 2);
    scheduler.advance(12.5);
    const auto file = exporter().sharedController();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, SharedFile::Kind::controller);
    EXPECT_EQ(file->controller, "PadBox 2");
    EXPECT_EQ(file->controllerName, "Pad Box 2");
    EXPECT_EQ(file->device, deviceprofile::decode(kPadBox));
    EXPECT_EQ(file->createdAt, static_cast<std::int64_t>(scheduler.date()));
    EXPECT_EQ(file->appVersion, "0.1.0");
    EXPECT_FALSE(file->setupName || file->bankNames || file->controls);

    EXPECT_EQ(exporter(std::nullopt).sharedSetup("Gig", noNames()).device,
              deviceprofile::decode(kPadBox));
    EXPECT_EQ(exporter(std::nullopt).sharedSetup("Gig", noNames()).appVersion, std::nullopt);
}

// What a setup file takes of the configuration, walked bank by bank, main layer before Shift.
TEST_F(SharedExporterTest, ExportsAssignedLockedAndColouredControlsInWalkOrder) {
    make(false);
    assign(17, TargetKind::systemVolume);                      // bank 1, control 1
    assign(17 + 256, TargetKind::spotifyVolume);               // its Shift layer
    edit(2, [](EncoderMapping& m) { m.onColor = 60; });        // colour only, main layer
    edit(3 + 256, [](EncoderMapping& m) { m.onColor = 60; });  // colour only, Shift layer
    edit(4, [](EncoderMapping& m) { m.lock(); });
    edit(5 + 256, [](EncoderMapping& m) { m.isLocked = true; });
    assign(64, TargetKind::systemVolume);  // control 16: not on a Twister's banks

    std::vector<int> asked;
    const SharedFile file = exporter().sharedSetup("Mine", [&](const EncoderMapping& mapping) {
        asked.push_back(static_cast<int>(mapping.id));
        return mapping.id == 2 ? Names{{"hue", "Lamp"}} : Names{};
    });

    std::vector<std::string> places;
    for (const auto& control : *file.controls) {
        places.push_back(std::to_string(control.bank) + "/" + std::to_string(control.control) +
                         (control.isShiftLayer ? " shift" : ""));
        EXPECT_EQ(control.mapping, engine->config().mapping(control.mapping.id));
    }
    EXPECT_EQ(places, (std::vector<std::string>{"0/2", "0/4", "0/5 shift", "1/1", "1/1 shift"}));
    EXPECT_EQ(asked, (std::vector<int>{2, 4, 5 + 256, 17, 17 + 256}));
    EXPECT_EQ(file.controls->at(0).names, (Names{{"hue", "Lamp"}}));
    EXPECT_EQ(file.controls->at(1).names, std::nullopt);
}

TEST_F(SharedExporterTest, NamesTheUAConsoleChannelsTheCatalogueKnows) {
    make(false);
    sources.channels = {channel("/devices/0/inputs/1", "Vocal")};
    edit(0, [](EncoderMapping& m) {
        m.kind = TargetKind::uaConsole;
        m.parameter = "/devices/0/inputs/1";
    });
    edit(1, [](EncoderMapping& m) {
        m.kind = TargetKind::uaConsole;
        m.parameter = "/devices/0/inputs/9";
    });
    const SharedFile file = exporter().sharedSetup("Mine", noNames());
    EXPECT_EQ(file.controls->at(0).names, (Names{{"ua", "Vocal"}}));
    EXPECT_EQ(file.controls->at(1).names, std::nullopt);
}

TEST(SharedExporterHueNames, NamesTheHueResourceAMappingTargetsWithItsRoom) {
    using Kind = HueResource::Kind;
    const std::vector<HueResource> resources{
        HueResource::allLights(),
        {Kind::light, "1", "Desk", std::nullopt, std::nullopt},
        {Kind::light, "2", "Hall", std::nullopt, std::nullopt},
        {Kind::zone, "8", "Upstairs", std::vector<std::string>{"1"}, std::nullopt},
        {Kind::room, "9", "Office", std::vector<std::string>{"1"}, std::nullopt},
        {Kind::room, "10", "Attic", std::vector<std::string>{"1"}, std::nullopt},
    };
    const auto names = SharedExporter::hueNames(resources);
    const auto on = [](TargetKind kind, std::string parameter) {
        EncoderMapping mapping;
        mapping.kind = kind;
        mapping.parameter = std::move(parameter);
        return mapping;
    };
    EXPECT_EQ(names(on(TargetKind::hueLight, "1")),
              (Names{{"hue", "Desk"}, {"hueKind", "light"}, {"hueRoom", "Office"}}));
    EXPECT_EQ(names(on(TargetKind::hueLight, "2")), (Names{{"hue", "Hall"}, {"hueKind", "light"}}));
    EXPECT_EQ(names(on(TargetKind::hueLight, "group:9")),
              (Names{{"hue", "Office"}, {"hueKind", "room"}}));
    EXPECT_EQ(names(on(TargetKind::hueLight, "group:8")),
              (Names{{"hue", "Upstairs"}, {"hueKind", "zone"}}));
    EXPECT_EQ(names(on(TargetKind::hueLight, "group:0")),
              (Names{{"hue", "All Hue lights"}, {"hueKind", "all"}}));
    EXPECT_EQ(names(on(TargetKind::hueLight, "9")), Names{});
    EXPECT_EQ(names(on(TargetKind::obs, "1")), Names{});
}

TEST_F(SharedExporterTest, WritesOneBankNameForEachBankOfTheController) {
    makeDescribed(kPadBox);
    engine->modifyConfig([](AppConfig& config) { config.bankNames = {"Drums", "", "", ""}; });
    EXPECT_EQ(exporter().sharedSetup("Mine", noNames()).bankNames,
              (std::vector<std::string>{"Drums", ""}));

    make(false);
    engine->modifyConfig([](AppConfig& config) { config.bankNames = {"Drums"}; });
    EXPECT_EQ(exporter().sharedSetup("Mine", noNames()).bankNames,
              (std::vector<std::string>{"Drums", "", "", ""}));
}

TEST_F(SharedExporterTest, KeepsConnectionSecretsOutOfTheFile) {
    make(false);
    engine->modifyConfig([](AppConfig& config) {
        config.network.hueAppKey = "hue-app-key-secret";
        config.network.obsPassword = "obs-password-secret";
        config.network.radioRA2Password = "repeater-password-secret";
        config.network.obsHost = "studio.local";
    });
    assign(0, TargetKind::obs);
    assign(1, TargetKind::hueLight);
    const std::string document =
        exporter().sharedSetup("Mine", noNames()).applying(SharedExportOptions(), {}).encoded();
    for (const char* secret : {"hue-app-key-secret", "obs-password-secret",
                               "repeater-password-secret", "studio.local"}) {
        EXPECT_EQ(document.find(secret), std::string::npos) << secret;
    }
}

TEST_F(SharedExporterTest, SuggestsTheActiveSetupsNameElseTheControllers) {
    make(false);
    EXPECT_EQ(exporter().suggestedSetupName(), "Twister Setup");
    engine->setups().saveSetup("Gig");
    EXPECT_EQ(exporter().suggestedSetupName(), "Gig");
}

}  // namespace
}  // namespace veldrin::test::shared_exporter_tests
