#include "Veldrin/UI/Models/Settings/ControllerPageModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::controller_page_model_tests {
namespace {

constexpr const char* kDevicesFolder = "/home/user/.local/share/Veldrin/Devices";

constexpr const char* kEightKnobs = R"({
  "name": "Eight Knobs", "shortName": "Eight", "match": ["Eight"],
  "controls": [{"type": "encoder", "count": 8, "cc": 20}]
})";

constexpr const char* kBankedKnobs = R"({
  "name": "Banked Knobs", "shortName": "Banked", "match": ["Banked"],
  "banks": [{"name": "A", "controls": [{"type": "knob", "count": 4, "cc": 20}]},
            {"name": "B", "controls": [{"type": "knob", "count": 4, "cc": 30}]}]
})";

// A controller with a built-in driver other than the Twister's: four endless knobs.
ControllerLayout keyboardLayout() {
    ControllerLayout layout;
    layout.deviceName = "Komplete Kontrol";
    layout.shortName = "KK";
    layout.bankCount = 1;
    layout.controlsPerBank = 4;
    layout.columns = 4;
    layout.controlKinds.assign(4, ControlKind::endlessKnob);
    layout.configKey = "VeldrinCore.config.kompleteKontrol.v1";
    return layout;
}

ControllerLayout padLayout() {
    ControllerLayout layout = keyboardLayout();
    layout.deviceName = "Pad Box";
    layout.shortName = "Pads";
    layout.controlKinds.assign(4, ControlKind::pad);
    layout.configKey = "VeldrinCore.config.pads.v1";
    return layout;
}

class ControllerPageModelTests : public ::testing::Test, protected EngineFixture {
  protected:
    // A described controller whose description was read from `file`; `replaces` marks it as
    // used in place of a built-in description.
    ControlEngine& described(const char* json, std::optional<std::string> file,
                             bool replaces = false) {
        ResolvedProfile profile(deviceprofile::decode(json), false);
        profile.file = std::move(file);
        if (replaces) profile.replacesBuiltIn = "/usr/share/veldrin/Devices/eight.json";
        return make(std::make_unique<ProfileDriver>(
                        profile, 1, ProfileDriverServices{midi, scheduler, scheduler, defaults}),
                    false);
    }

    ControllerPageModel page(ControlEngine& controller) {
        ControllerPageModel::Services services{controller, kDevicesFolder};
        services.show = [this](const std::optional<SettingsPage>& page) {
            shownPages.push_back(page);
        };
        services.moveToTrash = [this](const std::string& path) -> std::optional<std::string> {
            trashed.push_back(path);
            return trashFailure;
        };
        services.revealFile = [this](const std::string& path) { revealed.push_back(path); };
        return ControllerPageModel(std::move(services));
    }

    static std::vector<std::string> titles(const ControllerPageModel::SpeedMenu& menu) {
        std::vector<std::string> titles;
        for (const MenuEntry& entry : menu.entries) {
            titles.push_back(entry.title + (entry.isChecked ? " ✓" : ""));
        }
        return titles;
    }

    // Chooses `title` in the menu as the user would.
    static void choose(const ControllerPageModel::SpeedMenu& menu, const std::string& title) {
        for (const MenuEntry& entry : menu.entries) {
            if (entry.title == title) return entry.action();
        }
        FAIL() << "no speed " << title;
    }

    FakeMidiSystem midiSystem;
    FakeFileSystem files;
    MidiEngine midi{midiSystem, scheduler, scheduler, files};
    std::vector<std::optional<SettingsPage>> shownPages;
    std::vector<std::string> trashed;
    std::optional<std::string> trashFailure;
    std::vector<std::string> revealed;
};

TEST_F(ControllerPageModelTests, ATwisterShowsItsOwnSectionsWithoutExportOrPairing) {
    for (const char* key : {"VeldrinCore.config.v1", "VeldrinCore.config.v1.2"}) {
        ControllerLayout layout = ControllerLayout::twister();
        layout.configKey = key;
        const auto shown = page(make(true, layout)).shown();
        EXPECT_TRUE(shown.isTwister) << key;
        EXPECT_FALSE(shown.canExportController) << key;
        EXPECT_FALSE(shown.pairingName) << key;
        EXPECT_FALSE(shown.showsLPD8) << key;
        EXPECT_FALSE(shown.knobSpeed) << "a Twister's knobs are not endless";
        EXPECT_EQ(shown.speedFooter, ControllerPageModel::kSpeedFooterWheels);
    }
}

TEST_F(ControllerPageModelTests, AnotherBuiltInDriverShowsItsNameAndStatusOnly) {
    ControlEngine& keyboard = make(true, keyboardLayout());
    ControllerPageModel model = page(keyboard);
    auto shown = model.shown();
    EXPECT_FALSE(shown.isTwister);
    EXPECT_EQ(shown.deviceName, "Komplete Kontrol");
    EXPECT_EQ(shown.status, (SettingsStatus{StatusDot::off, "Not connected"}));
    EXPECT_FALSE(shown.ownDescriptionNote);
    EXPECT_FALSE(shown.canEditControls);
    EXPECT_FALSE(shown.canExportController);
    EXPECT_FALSE(shown.showsLPD8);
    EXPECT_FALSE(shown.pairingName);

    int redraws = 0;
    const auto observers = model.observe([&] { ++redraws; });
    driver->send(ControllerEvent{
        ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("KK In", "KK Out")}});
    EXPECT_GE(redraws, 1);
    EXPECT_EQ(model.shown().status, (SettingsStatus{StatusDot::green, "Connected"}));
}

TEST_F(ControllerPageModelTests, SpeedsWriteTheirFactorsAndTickOnlyAnExactOne) {
    ControlEngine& keyboard = make(true, keyboardLayout());
    ControllerPageModel model = page(keyboard);
    auto shown = model.shown();
    ASSERT_TRUE(shown.knobSpeed);
    EXPECT_EQ(titles(*shown.knobSpeed),
              (std::vector<std::string>{"Slow", "Normal ✓", "Fast", "Fastest"}));
    EXPECT_EQ(shown.knobSpeed->title, "Normal");
    EXPECT_EQ(shown.speedFooter, ControllerPageModel::kSpeedFooterKnobs);

    choose(*shown.knobSpeed, "Fast");
    EXPECT_EQ(keyboard.config().knobSensitivity, 1.6);
    choose(model.shown().wheelSpeed, "Fastest");
    EXPECT_EQ(keyboard.config().wheelSensitivity, 2.5);
    choose(model.shown().wheelSpeed, "Slow");
    EXPECT_EQ(keyboard.config().wheelSensitivity, 0.5);
    choose(model.shown().knobSpeed.value(), "Normal");
    EXPECT_EQ(keyboard.config().knobSensitivity, 1.0);
    EXPECT_EQ(keyboard.config().wheelSensitivity, 0.5) << "each menu writes its own factor";

    keyboard.modifyConfig([](AppConfig& config) { config.wheelSensitivity = 1.25; });
    shown = model.shown();
    EXPECT_EQ(titles(shown.wheelSpeed),
              (std::vector<std::string>{"Slow", "Normal", "Fast", "Fastest"}));
    EXPECT_EQ(shown.wheelSpeed.title, "1.25\u00D7");
}

TEST_F(ControllerPageModelTests, WithoutEndlessKnobsOnlyTheWheelSpeedShows) {
    const auto shown = page(make(true, padLayout())).shown();
    EXPECT_FALSE(shown.knobSpeed);
    EXPECT_EQ(shown.speedFooter, ControllerPageModel::kSpeedFooterWheels);
}

TEST_F(ControllerPageModelTests, OnlyADescriptionInTheUsersFolderWithoutBanksCanBeEdited) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<std::string> file;
        bool canEdit;
    };
    const std::string own = std::string(kDevicesFolder) + "/eight.json";
    const std::vector<Case> cases{
        {"in the user's folder", kEightKnobs, own, true},
        {"built in", kEightKnobs, "/usr/share/veldrin/Devices/eight.json", false},
        {"in a folder inside it", kEightKnobs, std::string(kDevicesFolder) + "/old/eight.json",
         false},
        {"not from a file", kEightKnobs, std::nullopt, false},
        {"with banks", kBankedKnobs, std::string(kDevicesFolder) + "/banked.json", false},
    };
    for (const Case& c : cases) {
        ControllerPageModel model = page(described(c.json, c.file));
        const auto shown = model.shown();
        EXPECT_EQ(shown.canEditControls, c.canEdit) << c.name;
        EXPECT_TRUE(shown.canExportController) << c.name << ": every described controller";
        EXPECT_FALSE(shown.ownDescriptionNote) << c.name;
        shownPages.clear();
        model.editControls();
        const std::string shortName = c.json == kEightKnobs ? "Eight" : "Banked";
        EXPECT_EQ(
            shownPages,
            c.canEdit
                ? std::vector<std::optional<SettingsPage>>{SettingsPage::editController(shortName)}
                : std::vector<std::optional<SettingsPage>>{})
            << c.name;
    }
}

TEST_F(ControllerPageModelTests, AnOwnDescriptionGoesToTheTrashOnceAndSaysSoOnlyThen) {
    const std::string own = std::string(kDevicesFolder) + "/eight.json";
    ControllerPageModel model = page(described(kEightKnobs, own, true));
    auto shown = model.shown();
    ASSERT_TRUE(shown.ownDescriptionNote);
    EXPECT_EQ(*shown.ownDescriptionNote,
              "Your own description of this device (eight.json) is used instead of the one built "
              "into Veldrin, which may know more of its controls and lights.");
    EXPECT_TRUE(shown.canEditControls) << "an editable own description keeps its Controls row";
    EXPECT_FALSE(shown.trashNote);

    model.showFile();
    EXPECT_EQ(revealed, std::vector<std::string>{own});

    trashFailure = "Permission denied";
    model.useBuiltIn();
    shown = model.shown();
    EXPECT_FALSE(shown.trashNote) << "a failed move says it failed";
    EXPECT_EQ(shown.trashFailure, "Couldn't move it to the Trash: Permission denied");

    trashFailure.reset();
    model.useBuiltIn();
    shown = model.shown();
    EXPECT_EQ(shown.trashNote, ControllerPageModel::kMovedToTrash);
    EXPECT_FALSE(shown.trashFailure);
    EXPECT_TRUE(shown.ownDescriptionNote) << "the description stays in use until a restart";

    trashFailure = "No such file or directory";
    model.useBuiltIn();
    EXPECT_EQ(trashed, (std::vector<std::string>{own, own, own}));
    EXPECT_EQ(model.shown(), shown) << "a press after the file is gone changes nothing";
}

TEST_F(ControllerPageModelTests, TheLPD8SectionShowsOnlyWithTheDriversProgramEditor) {
    ControlEngine& plain = make(true, padLayout());
    EXPECT_FALSE(page(plain).shown().showsLPD8);
    make(true, padLayout());
    driver->hardwareValue = std::make_shared<LPD8Hardware>(scheduler);
    EXPECT_TRUE(page(*engine).shown().showsLPD8);
}

TEST_F(ControllerPageModelTests, ThePairingToggleGoesToTheDriver) {
    make(true, padLayout());
    driver->pairingNameValue = "Pair each knob with a pad";
    ControllerPageModel model = page(*engine);
    EXPECT_EQ(model.shown().pairingName, "Pair each knob with a pad");
    EXPECT_FALSE(model.shown().isPaired);
    driver->clearCalls();
    model.setPaired(true);
    EXPECT_TRUE(model.shown().isPaired);
    const auto calls = driver->takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "setPaired true");
    model.setPaired(true);
    EXPECT_TRUE(driver->takeCalls().empty()) << "an unchanged value does nothing";
}

TEST_F(ControllerPageModelTests, SharingDoesNothingUntilTheImporterIsThere) {
    ControlEngine& twister = make();
    ControllerPageModel quiet = page(twister);
    quiet.exportController();
    quiet.exportSetup();
    quiet.importFile();

    std::vector<std::string> calls;
    const auto withSharing = [&](ControlEngine& controller) {
        ControllerPageModel::Services services{controller, kDevicesFolder};
        services.sharing.exportController = [&](ControlEngine& e) {
            calls.push_back("controller " + e.layout().shortName);
        };
        services.sharing.exportSetup = [&](ControlEngine& e) {
            calls.push_back("setup " + e.layout().shortName);
        };
        services.sharing.chooseAndImport = [&] { calls.push_back("import"); };
        return ControllerPageModel(std::move(services));
    };
    ControllerPageModel twisterPage = withSharing(twister);
    twisterPage.exportController();
    twisterPage.exportSetup();
    twisterPage.importFile();
    ControllerPageModel describedPage = withSharing(described(kEightKnobs, std::nullopt));
    describedPage.exportController();
    EXPECT_EQ(calls, (std::vector<std::string>{"setup Twister", "import", "controller Eight"}))
        << "only a described controller exports its controller file";
}

}  // namespace
}  // namespace veldrin::test::controller_page_model_tests
