#include "Veldrin/UI/Models/Sharing/SharedImporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeAppRestart.h"
#include "Support/FakeAutoMapSources.h"
#include "Support/FakeSharingDialogs.h"
#include "Veldrin/UI/Models/Sharing/ExportOptionsModel.h"
#include "Veldrin/UI/Models/Sharing/HueMatchModel.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin::test::shared_importer_tests {
namespace {

using Texts = std::vector<std::string>;
using Names = SharedControl::Names;

constexpr const char* kDownloads = "/home/user/Downloads";
constexpr const char* kPending = "/home/user/.local/share/Veldrin/Pending Import.veldrin";
constexpr const char* kDevices = "/home/user/.local/share/Veldrin/Devices";

DeviceProfile description(const std::string& name, const std::string& shortName) {
    auto profile =
        deviceprofile::decode(R"({"name": ")" + name + R"(", "match": [")" + name +
                              R"("], "controls": [{"type": "knob", "count": 4, "cc": 1}]})");
    profile.shortName = shortName;
    return profile;
}

EncoderMapping mappingOf(TargetKind kind) {
    EncoderMapping mapping;
    mapping.kind = kind;
    return mapping;
}

SharedControl control(int index, EncoderMapping mapping, std::optional<Names> names = {}) {
    SharedControl shared;
    shared.control = index;
    shared.mapping = std::move(mapping);
    shared.names = std::move(names);
    return shared;
}

SharedFile setupFile(std::vector<SharedControl> controls = {},
                     std::optional<std::string> setupName = "Evening",
                     const std::string& controller = "Twister") {
    SharedFile file;
    file.kind = SharedFile::Kind::setup;
    file.controller = controller;
    file.controllerName = "Midi Fighter Twister";
    file.setupName = std::move(setupName);
    file.bankNames = Texts{"Mix", "", "", ""};
    file.controls = std::move(controls);
    return file;
}

SharedFile controllerFile(const std::string& name, const std::string& shortName) {
    SharedFile file;
    file.kind = SharedFile::Kind::controller;
    file.controller = shortName;
    file.controllerName = name;
    file.device = description(name, shortName);
    return file;
}

class SharedImporterTest : public ::testing::Test {
  protected:
    SharedImporterTest() {
        fixture.make();
        importer = std::make_unique<SharedImporter>(SharedImporter::Dependencies{
            *fixture.manager,
            descriptions,
            fixture.files,
            fixture.defaults,
            dialogs,
            restart,
            sources,
            [this] { return hueResources; },
            [this](const std::string& path) -> std::variant<std::string, SharedFile::ReadError> {
                if (auto text = fixture.files.readTextFile(path)) return *text;
                return SharedFile::ReadError{"The file doesn't exist."};
            },
            [] { return 0.0; },
            std::string("1.0"),
        });
    }

    // A file as it arrives in the downloads folder.
    std::string received(const SharedFile& file, const std::string& name = "Evening.veldrin") {
        const std::string path = std::string(kDownloads) + "/" + name;
        fixture.files.write(path, file.encoded());
        return path;
    }

    ControlEngine& twister() { return fixture.engine("Twister"); }
    const std::vector<DeviceSetup>& setups() { return *twister().setups().setupList(); }

    Texts titles() const {
        Texts list;
        for (const auto& alert : dialogs.alerts) list.push_back(alert.title);
        return list;
    }

    DeviceManagerFixture fixture;
    DeviceProfiles descriptions{fixture.files, std::nullopt};
    FakeSharingDialogs dialogs;
    FakeAppRestart restart;
    FakeAutoMapSources sources;
    std::vector<HueResource> hueResources;
    std::unique_ptr<SharedImporter> importer;
};

TEST(SharedImporterList, BulletsTheFirstEightAndCountsTheRest) {
    Texts eleven;
    for (int i = 1; i <= 11; ++i) eleven.push_back("Item " + std::to_string(i));
    const std::string cut = SharedImporter::list(eleven);
    EXPECT_TRUE(cut.starts_with("\u2022 Item 1\n\u2022 Item 2\n")) << cut;
    EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), 8);
    EXPECT_TRUE(cut.ends_with("\u2022 Item 8\n\u2022 and 3 more")) << cut;
    EXPECT_EQ(SharedImporter::list(Texts(eleven.begin(), eleven.begin() + 8)).find("more"),
              std::string::npos);
    const std::string all = SharedImporter::list(eleven, true);
    EXPECT_TRUE(all.ends_with("\u2022 Item 11")) << all;
}

TEST_F(SharedImporterTest, AFileThatIsNoSharedFileSaysWhy) {
    fixture.files.write("/home/user/notes.veldrin", "not json");
    importer->open("/home/user/notes.veldrin");
    importer->open("/home/user/gone.veldrin");
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    EXPECT_EQ(dialogs.alerts[0].title, "This isn't a file Veldrin can use");
    EXPECT_TRUE(dialogs.alerts[0].text.starts_with("notes.veldrin: ")) << dialogs.alerts[0].text;
    EXPECT_EQ(dialogs.alerts[1].text, "gone.veldrin: The file doesn't exist.");
    EXPECT_EQ(dialogs.alerts[1].buttons, Texts{"OK"});
}

TEST_F(SharedImporterTest, ASetupIsReviewedAddedUnderAFreeNameAndSwitchedTo) {
    twister().setups().addSetup("Evening", twister().config());
    twister().setups().addSetup("Evening 2", twister().config());
    EncoderMapping command = mappingOf(TargetKind::command);
    command.parameter = "say hi";
    const std::string path =
        received(setupFile({control(0, mappingOf(TargetKind::systemVolume)), control(1, command),
                            control(2, mappingOf(TargetKind::hueLight), Names{{"hue", "Lamp"}})}));
    dialogs.alertAnswers = {0, 0};

    importer->open(path);

    EXPECT_EQ(titles(), (Texts{"Add \u201CEvening\u201D?", "Added \u201CEvening 3\u201D"}));
    const auto& review = dialogs.alerts[0];
    EXPECT_EQ(review.text,
              "It's added to the Midi Fighter Twister as a new setup, \u201CEvening\u201D; what "
              "your controls do now stays as it is.\n\n"
              "\u26A0\uFE0F It runs things on this computer:\n"
              "\u2022 Mix \u00B7 Knob 2: press runs the command \u201Csay hi\u201D\n\n"
              "Not found here (set these up after):\n"
              "\u2022 Mix \u00B7 Knob 3: Hue \u201CLamp\u201D");
    EXPECT_TRUE(review.isWarning);
    EXPECT_EQ(review.buttons, (Texts{"Add Setup", "Cancel"}));
    EXPECT_EQ(dialogs.alerts[1].text,
              "Switch to it now? (Settings \u203A Controllers \u203A Twister controller \u203A "
              "Setups switches back.)");
    EXPECT_EQ(dialogs.alerts[1].buttons, (Texts{"Switch Now", "Later"}));
    EXPECT_EQ(setups().back().name, "Evening 3");
    EXPECT_EQ(twister().setups().activeSetupID(), setups().back().id);
    // No Hue lights here: no matching window.
    EXPECT_EQ(std::count(dialogs.shown.begin(), dialogs.shown.end(),
                         "hue: Match Hue Lights \u00B7 Evening"),
              0);
}

TEST_F(SharedImporterTest, AQuietReviewIsInformationalAndLaterKeepsTheControls) {
    const std::string path =
        received(setupFile({control(0, mappingOf(TargetKind::systemVolume))}, std::nullopt));
    dialogs.alertAnswers = {0, 1};
    importer->open(path);
    EXPECT_EQ(titles(), (Texts{"Add \u201CShared Setup\u201D?", "Added \u201CShared Setup\u201D"}));
    EXPECT_FALSE(dialogs.alerts[0].isWarning);
    EXPECT_EQ(dialogs.alerts[0].text.find("\n\n"), std::string::npos);
    EXPECT_EQ(setups().size(), 1u);
    EXPECT_FALSE(twister().setups().activeSetupID());

    dialogs.alertAnswers = {1};
    importer->open(path);
    EXPECT_EQ(setups().size(), 1u);
    EXPECT_EQ(dialogs.alerts.size(), 3u);
}

// What a setup would run is listed in full, however long: the user must see every command.
TEST_F(SharedImporterTest, EveryCommandASetupRunsIsListed) {
    std::vector<SharedControl> controls;
    for (int i = 0; i < 12; ++i) {
        EncoderMapping command = mappingOf(TargetKind::command);
        command.parameter = "cmd-" + std::to_string(i);
        controls.push_back(control(i, command));
    }
    dialogs.alertAnswers = {1};
    importer->open(received(setupFile(controls)));
    const std::string& text = dialogs.alerts.at(0).text;
    EXPECT_NE(text.find("\u201Ccmd-11\u201D"), std::string::npos) << text;
    EXPECT_EQ(text.find("more"), std::string::npos) << text;
}

TEST_F(SharedImporterTest, HueLightsAreMatchedInTheirWindowBeforeTheReview) {
    hueResources = {HueResource{HueResource::Kind::light, "7", "Lamp", std::nullopt, std::nullopt}};
    const std::string path =
        received(setupFile({control(0, mappingOf(TargetKind::hueLight), Names{{"hue", "Lamp"}})}));

    dialogs.hueResponse = 0;
    importer->open(path);
    EXPECT_EQ(dialogs.shown, Texts{"hue: Match Hue Lights \u00B7 Evening"});
    EXPECT_TRUE(setups().empty());

    dialogs.shown.clear();
    dialogs.hueResponse = 1;
    dialogs.alertAnswers = {0, 0};
    importer->open(path);
    EXPECT_EQ(dialogs.shown,
              (Texts{"hue: Match Hue Lights \u00B7 Evening", "alert: Add \u201CEvening\u201D?",
                     "alert: Added \u201CEvening\u201D"}));
    EXPECT_EQ(dialogs.alerts[0].text.find("Not found"), std::string::npos);
    EXPECT_EQ(twister().config().mapping(0).parameter, "7");
}

// Whatever finds no light here loses the other computer's id, which could name an unrelated
// light of this bridge.
TEST_F(SharedImporterTest, HueControlsLeftNotMatchedAreImportedWithoutALight) {
    using Kind = HueResource::Kind;
    hueResources = {HueResource{Kind::light, "7", "Lamp", std::nullopt, std::nullopt},
                    HueResource{Kind::room, "2", "Den", Texts{"7"}, std::nullopt}};
    const auto hue = [](const std::string& id) {
        EncoderMapping mapping = mappingOf(TargetKind::hueLight);
        mapping.parameter = id;
        return mapping;
    };
    const std::string path = received(setupFile({
        control(0, hue("9"), Names{{"hue", "Lamp"}}),
        control(1, hue("7"), Names{{"hue", "Desk"}}),  // no Desk here
        control(2, hue("group:2"), Names{{"hue", "Kitchen"}, {"hueKind", "room"}}),
        control(3, hue("7"), Names{{"hue", "Spot"}, {"hueKind", "light"}, {"hueRoom", "Den"}}),
    }));
    // Den is matched by its name and its light Spot with it; the user unmatches the room.
    dialogs.inHueWindow = [](HueMatchModel& model) {
        for (const auto& room : model.rooms()) {
            if (room.name == "Den") model.choose(room, "");
        }
    };
    dialogs.alertAnswers = {0, 0};
    importer->open(path);

    ASSERT_EQ(titles(), (Texts{"Add \u201CEvening\u201D?", "Added \u201CEvening\u201D"}));
    EXPECT_NE(dialogs.alerts.at(0).text.find("Not found here (set these up after):\n"
                                             "\u2022 Mix \u00B7 Knob 2: Hue \u201CDesk\u201D\n"
                                             "\u2022 Mix \u00B7 Knob 3: Hue \u201CKitchen\u201D\n"
                                             "\u2022 Mix \u00B7 Knob 4: Hue \u201CSpot\u201D"),
              std::string::npos)
        << dialogs.alerts.at(0).text;
    const AppConfig& config = twister().config();
    EXPECT_EQ(config.mapping(0).parameter, "7");
    EXPECT_EQ(config.mapping(1).parameter, "");
    EXPECT_EQ(config.mapping(2).parameter, "");
    EXPECT_EQ(config.mapping(3).parameter, "");
    for (const std::int64_t id : {0, 1, 2, 3}) {
        EXPECT_EQ(config.mapping(id).kind, TargetKind::hueLight) << id;
    }
}

TEST_F(SharedImporterTest, ASetupForAControllerNobodyDescribedIsRefused) {
    importer->open(received(setupFile({}, "Evening", "Mystery")));
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].title, "This is for a Midi Fighter Twister");
    EXPECT_EQ(dialogs.alerts[0].text,
              "Veldrin doesn't know that controller, and the file doesn't describe it.");
}

TEST_F(SharedImporterTest, ANewControllersSetupWaitsInThePendingCopyAcrossTheRestart) {
    SharedFile file = setupFile({}, "Evening", "Knobs");
    file.controllerName = "Knob Box";
    file.device = description("Knob Box", "Knobs");
    const std::string path = received(file);
    fixture.files.write(kPending, "an older pending file");

    dialogs.alertAnswers = {1};
    importer->open(path);
    EXPECT_EQ(restart.relaunches, 0);
    EXPECT_FALSE(descriptions.knownNames().contains("Knobs"));

    dialogs.alertAnswers = {0};
    importer->open(path);
    EXPECT_EQ(dialogs.alerts[1].title, "Add the Knob Box and its controls?");
    EXPECT_EQ(dialogs.alerts[1].text,
              "Veldrin adds the Knob Box to its controllers and restarts, then adds "
              "\u201CEvening\u201D as a new setup on it.");
    EXPECT_EQ(dialogs.alerts[1].buttons, (Texts{"Add and Restart", "Cancel"}));
    EXPECT_TRUE(descriptions.knownNames().contains("Knobs"));
    EXPECT_EQ(fixture.files.contents(kPending), fixture.files.contents(path));
    EXPECT_EQ(fixture.defaults.stringValue(SharedImporter::kPendingImportKey), kPending);
    EXPECT_EQ(restart.relaunches, 1);
}

TEST_F(SharedImporterTest, AFailedAddLeavesNoPendingImportAndNoRestart) {
    SharedFile file = setupFile({}, "Evening", "Knobs");
    file.controllerName = "Knob Box";
    file.device = description("Knob Box", "Knobs");
    const std::string path = received(file);
    fixture.files.failReplacing = true;
    dialogs.alertAnswers = {0};
    importer->open(path);
    EXPECT_EQ(dialogs.alerts.back().title, "Couldn't add it");
    EXPECT_FALSE(fixture.defaults.stringValue(SharedImporter::kPendingImportKey));
    EXPECT_EQ(restart.relaunches, 0);
}

// The launch after "Add and Restart" still doesn't know the controller (its description did
// not load): the setup is not lost and no restart is offered again.
TEST_F(SharedImporterTest, APendingSetupWhoseControllerIsStillUnknownKeepsItsCopy) {
    SharedFile file = setupFile({}, "Evening", "Knobs");
    file.controllerName = "Knob Box";
    file.device = description("Knob Box", "Knobs");
    fixture.files.write(kPending, file.encoded());
    fixture.defaults.setString(SharedImporter::kPendingImportKey, kPending);

    importer->importPending();

    EXPECT_EQ(titles(), Texts{"Veldrin still doesn't know the Knob Box, so \u201CEvening\u201D "
                              "wasn't added."});
    EXPECT_EQ(dialogs.alerts[0].text, std::string("The file is kept at ") + kPending + ".");
    EXPECT_TRUE(fixture.files.exists(kPending));
    EXPECT_FALSE(fixture.defaults.stringValue(SharedImporter::kPendingImportKey));
    EXPECT_EQ(restart.relaunches, 0);
}

TEST_F(SharedImporterTest, APendingSetupIsImportedOnceAndItsCopyDeletedWhateverTheAnswer) {
    fixture.files.write(kPending, setupFile({}, "Evening").encoded());
    fixture.defaults.setString(SharedImporter::kPendingImportKey, kPending);
    dialogs.alertAnswers = {1};  // cancels the review

    importer->importPending();
    EXPECT_EQ(titles(), Texts{"Add \u201CEvening\u201D?"});
    EXPECT_FALSE(fixture.files.exists(kPending));
    EXPECT_FALSE(fixture.defaults.stringValue(SharedImporter::kPendingImportKey));

    importer->importPending();
    EXPECT_EQ(dialogs.alerts.size(), 1u);
}

// The stored key is data anything could write: only the fixed pending copy is read or deleted.
TEST_F(SharedImporterTest, APendingKeyNamingAnotherFileOnlyClearsTheKey) {
    const std::string elsewhere = received(setupFile());
    fixture.defaults.setString(SharedImporter::kPendingImportKey, elsewhere);
    importer->importPending();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(fixture.files.exists(elsewhere));
    EXPECT_FALSE(fixture.defaults.stringValue(SharedImporter::kPendingImportKey));

    // The fixed path with nothing there: the key goes, nothing is shown.
    fixture.defaults.setString(SharedImporter::kPendingImportKey, kPending);
    importer->importPending();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(fixture.defaults.stringValue(SharedImporter::kPendingImportKey));
}

TEST_F(SharedImporterTest, AControllerFileIsAddedOrReplacedThenTheAppRestarts) {
    importer->importController(SharedFile{});  // no description: nothing at all
    EXPECT_TRUE(dialogs.shown.empty());

    const SharedFile file = controllerFile("Knob Box", "Knobs");
    dialogs.alertAnswers = {0};
    importer->importController(file);
    EXPECT_EQ(dialogs.alerts[0].title, "Add the Knob Box?");
    EXPECT_EQ(dialogs.alerts[0].text,
              "Veldrin adds the Knob Box to its controllers and restarts to use it.");
    EXPECT_EQ(dialogs.alerts[0].buttons, (Texts{"Add and Restart", "Cancel"}));
    EXPECT_TRUE(fixture.files.exists(std::string(kDevices) + "/knobs.json"));
    EXPECT_EQ(restart.relaunches, 1);

    dialogs.alertAnswers = {1};
    importer->importController(file);
    EXPECT_EQ(dialogs.alerts[1].title, "Replace your Knob Box?");
    EXPECT_EQ(dialogs.alerts[1].text,
              "Veldrin already knows the Knob Box. This shared description replaces it (yours, "
              "or the built-in one), then Veldrin restarts.");
    EXPECT_EQ(dialogs.alerts[1].buttons, (Texts{"Replace and Restart", "Cancel"}));
    EXPECT_EQ(restart.relaunches, 1);
}

// A received short name names a file only through the description store's safe file name.
TEST_F(SharedImporterTest, AReceivedShortNameStaysInsideTheDevicesFolder) {
    dialogs.alertAnswers = {0};
    importer->importController(controllerFile("Escape", "../../x"));
    const auto names = fixture.files.fileNames(kDevices);
    ASSERT_TRUE(names) << (dialogs.alerts.empty() ? "" : dialogs.alerts.back().text);
    for (const std::string& name : *names) {
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
    }
    EXPECT_TRUE(fixture.files.exists(std::string(kDevices) + "/x.json"));
    EXPECT_FALSE(fixture.files.exists("/home/user/.local/x.json"));
}

TEST_F(SharedImporterTest, FailuresToInstallOrRestartAreSaidAndTheAppStays) {
    SharedFile invalid = controllerFile("Broken", "Broken");
    invalid.device->channel = 0;
    dialogs.alertAnswers = {0};
    importer->importController(invalid);
    EXPECT_EQ(dialogs.alerts.back().title, "Couldn't add it");
    EXPECT_EQ(restart.relaunches, 0);

    restart.failure = "No shell";
    dialogs.alertAnswers = {0};
    importer->importController(controllerFile("Knob Box", "Knobs"));
    EXPECT_EQ(dialogs.alerts.back().title, "Couldn't restart Veldrin");
    EXPECT_EQ(dialogs.alerts.back().text, "No shell");

    // A run that cannot restart itself says a restart is needed.
    restart.failure.reset();
    restart.can = false;
    dialogs.alertAnswers = {0};
    importer->importController(controllerFile("Pad Box", "Pads"));
    EXPECT_EQ(dialogs.alerts.back().title, "Restart Veldrin to use the Pad Box");
    EXPECT_EQ(restart.relaunches, 0);
}

TEST_F(SharedImporterTest, ChoosingAFileOpensItAndCancellingDoesNothing) {
    importer->chooseAndImport();
    EXPECT_EQ(dialogs.shown, Texts{std::string("open: ") + SharedImporter::kOpenMessage});
    dialogs.chosenFile = received(setupFile());
    dialogs.alertAnswers = {1};
    importer->chooseAndImport();
    EXPECT_EQ(dialogs.shown.back(), "alert: Add \u201CEvening\u201D?");
}

TEST_F(SharedImporterTest, AnExportAsksForOptionsSavesAtomicallyAndReveals) {
    twister().modifyConfig([](AppConfig& config) {
        EncoderMapping command = config.mapping(0);
        command.kind = TargetKind::command;
        command.parameter = "ssh me@home";
        config.setMapping(command);
    });
    dialogs.exportResponse = 0;
    importer->exportSetup(twister());
    EXPECT_EQ(dialogs.shown, Texts{"export: Export Twister controller + Controls"});

    dialogs.shown.clear();
    dialogs.exportResponse = 1;
    dialogs.inExportWindow = [](ExportOptionsModel& model) {
        ASSERT_TRUE(model.usesCommands());
        model.set(ExportOptionsModel::Choice::leaveOutCommands, true);
    };
    dialogs.savePath = "/home/user/Twister.veldrin";
    importer->exportSetup(twister());
    EXPECT_EQ(dialogs.shown, (Texts{"export: Export Twister controller + Controls",
                                    "save: Twister controller \u2013 Twister Setup.veldrin",
                                    "reveal: /home/user/Twister.veldrin"}));
    EXPECT_EQ(dialogs.saveMessage, SharedImporter::kSaveSetupMessage);
    const std::string saved = fixture.files.contents("/home/user/Twister.veldrin");
    EXPECT_EQ(saved.find("ssh me@home"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<SharedFile>(SharedFile::decode(saved, 0)));

    fixture.files.failReplacing = true;
    importer->exportSetup(twister());
    EXPECT_EQ(dialogs.alerts.back().title, "Couldn't save it");
}

}  // namespace
}  // namespace veldrin::test::shared_importer_tests
