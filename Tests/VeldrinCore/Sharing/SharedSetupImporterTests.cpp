#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SharingFixture.h"
#include "Support/ModelPrinting.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Sharing/SharedExporter.h"
#include "VeldrinCore/Sharing/SharedSetupImporter.h"

namespace veldrin::test::shared_setup_importer_tests {
namespace {

using Names = SharedControl::Names;
using Texts = std::vector<std::string>;

class SharedSetupImporterTest : public ::testing::Test, public SharingFixture {
  protected:
    SharedSetupImporterTest() { make(false); }

    SharedSetupImporter importer() { return SharedSetupImporter(*engine, sources); }

    static SharedFile setupFile(std::vector<SharedControl> controls,
                                std::vector<std::string> bankNames = {"Mix", "", "", ""}) {
        SharedFile file;
        file.kind = SharedFile::Kind::setup;
        file.controller = "Twister";
        file.controllerName = "Midi Fighter Twister";
        file.setupName = "Shared";
        file.bankNames = std::move(bankNames);
        file.controls = std::move(controls);
        return file;
    }

    static SharedControl control(std::int64_t bank, std::int64_t index, EncoderMapping mapping,
                                 std::optional<Names> names = std::nullopt, bool shift = false) {
        SharedControl result;
        result.bank = bank;
        result.control = index;
        result.isShiftLayer = shift;
        result.mapping = std::move(mapping);
        result.names = std::move(names);
        return result;
    }

    static EncoderMapping mappingOf(TargetKind kind) {
        EncoderMapping mapping;
        mapping.kind = kind;
        return mapping;
    }

    static std::optional<std::string> noHue(const Names&) { return std::nullopt; }
};

TEST_F(SharedSetupImporterTest, OpensEveryEntryWithThePlaceOfItsControl) {
    const SharedFile file =
        setupFile({control(0, 2, mappingOf(TargetKind::keyboard)),
                   control(1, 15, mappingOf(TargetKind::keyboard), std::nullopt, true),
                   control(3, 0, mappingOf(TargetKind::keyboard))},
                  {"Mix", "", "FX"});
    EXPECT_EQ(
        importer().review(file, noHue).runs,
        (Texts{"Mix \u00B7 Knob 3: presses keys", "Bank 2 \u00B7 Knob 16 (Shift): presses keys",
               "Bank 4 \u00B7 Knob 1: presses keys"}));
}

TEST_F(SharedSetupImporterTest, LeavesOutControlsThatThisControllerDoesNotHave) {
    EncoderMapping volume = mappingOf(TargetKind::systemVolume);
    const SharedFile file =
        setupFile({control(4, 0, mappingOf(TargetKind::keyboard)),
                   control(0, 16, mappingOf(TargetKind::keyboard)),
                   control(-1, 0, mappingOf(TargetKind::keyboard)),
                   control(0, -3, mappingOf(TargetKind::keyboard)), control(1, 1, volume)});
    const auto resolution = importer().resolved(file, noHue);
    EXPECT_TRUE(resolution.review.isEmpty());
    ASSERT_EQ(resolution.controls.size(), 1u);
    EXPECT_EQ(resolution.controls[0].mapping, volume);
}

TEST_F(SharedSetupImporterTest, BindsUAChannelsByNameAndListsTheMissingOnes) {
    EncoderMapping ua = mappingOf(TargetKind::uaConsole);
    ua.parameter = "/devices/1/inputs/7";
    const SharedFile file =
        setupFile({control(0, 0, ua, Names{{"ua", "Vocal"}}),
                   control(0, 1, ua, Names{{"ua", "Bass"}}), control(0, 2, ua)});

    sources.channels = {channel("/devices/0/inputs/2", "Vocal"),
                        channel("/devices/0/inputs/3", "Vocal")};
    const auto resolution = importer().resolved(file, noHue);
    EXPECT_EQ(resolution.controls[0].mapping.parameter, "/devices/0/inputs/2");
    EXPECT_EQ(resolution.controls[1].mapping.parameter, "/devices/1/inputs/7");
    EXPECT_EQ(resolution.controls[2].mapping.parameter, "/devices/1/inputs/7");
    EXPECT_EQ(resolution.review.unmatched,
              Texts{"Mix \u00B7 Knob 2: UA Console channel \u201CBass\u201D"});

    sources.channels.clear();  // no catalogue yet: nothing to tell
    EXPECT_TRUE(importer().review(file, noHue).isEmpty());
}

TEST_F(SharedSetupImporterTest, AsksForEachHueControlsLightAndListsTheOnesNotFound) {
    EncoderMapping hue = mappingOf(TargetKind::hueLight);
    hue.parameter = "7";
    const Names room{{"hue", "Room 1"}, {"hueKind", "room"}};
    const Names lamp{{"hue", "Light 1"}, {"hueKind", "light"}};
    const SharedFile file = setupFile({control(0, 0, hue, room), control(0, 1, hue, lamp),
                                       control(0, 2, hue), control(0, 3, hue, Names{{"ua", "x"}})});
    std::vector<Names> asked;
    const auto resolution = importer().resolved(file, [&](const Names& names) {
        asked.push_back(names);
        return names == room ? std::optional<std::string>("group:3") : std::nullopt;
    });
    EXPECT_EQ(asked, (std::vector<Names>{room, lamp}));
    EXPECT_EQ(resolution.controls[0].mapping.parameter, "group:3");
    // Not found: without a light, never on the other computer's id.
    EXPECT_EQ(resolution.controls[1].mapping.parameter, "");
    EXPECT_EQ(resolution.review.unmatched, Texts{"Mix \u00B7 Knob 2: Hue \u201CLight 1\u201D"});
    // Controls without a Hue name never reach the finder and keep what they hold.
    EXPECT_EQ(resolution.controls[2].mapping.parameter, "7");
}

TEST_F(SharedSetupImporterTest, MapsGenericOBSSceneNamesOntoThisComputersScenes) {
    sources.scenes = {"Intro", "Main"};
    const Names generic{{"obsGeneric", "1"}};
    const auto onScene = [](const std::string& scene) {
        EncoderMapping mapping = mappingOf(TargetKind::obs);
        mapping.obsScene = scene;
        mapping.longPress = GestureAction::obsScene(scene);
        mapping.pressAction = GestureAction::obsScene(scene);
        mapping.wheelItems = {GestureAction::obsScene(scene)};
        return mapping;
    };
    EncoderMapping input = mappingOf(TargetKind::obs);
    input.obsInput = "Input 1";
    input.obsItem = "Source 2";
    const Texts names{"Scene 2",  "Scene 02", "Scene 0", "Scene 3",
                      "Scene -1", "Scene x",  "Scene ",  "Main"};
    std::vector<SharedControl> controls;
    for (std::size_t i = 0; i < names.size(); ++i) {
        controls.push_back(control(0, static_cast<std::int64_t>(i), onScene(names[i]), generic));
    }
    controls.push_back(control(1, 0, onScene("Scene 3")));  // not marked generic
    controls.push_back(control(1, 1, input, generic));
    const auto resolution = importer().resolved(setupFile(controls), noHue);

    const Texts expectedScenes{"Main",    "Main",   "Scene 0", "Scene 3", "Scene -1",
                               "Scene x", "Scene ", "Main",    "Scene 3"};
    for (std::size_t i = 0; i < expectedScenes.size(); ++i) {
        const auto& mapping = resolution.controls[i].mapping;
        const auto expected = GestureAction::obsScene(expectedScenes[i]);
        EXPECT_EQ(mapping.obsScene, expectedScenes[i]) << i;
        EXPECT_EQ(mapping.longPress, expected) << i;
        EXPECT_EQ(mapping.pressAction, expected) << i;
        EXPECT_EQ(mapping.wheelItems, std::vector<GestureAction>{expected}) << i;
    }
    EXPECT_EQ(resolution.review.unmatched,
              (Texts{"Mix \u00B7 Knob 3: OBS \u201CScene 0\u201D",
                     "Mix \u00B7 Knob 4: OBS \u201CScene 3\u201D",
                     "Mix \u00B7 Knob 5: OBS \u201CScene -1\u201D",
                     "Mix \u00B7 Knob 6: OBS \u201CScene x\u201D",
                     "Mix \u00B7 Knob 7: OBS \u201CScene \u201D",
                     "Mix \u00B7 Knob 8: OBS \u201CMain\u201D",
                     "Bank 2 \u00B7 Knob 2: OBS \u201CInput 1\u201D",
                     "Bank 2 \u00B7 Knob 2: OBS \u201CSource 2\u201D"}));
}

// Each command, shortcut, key press, app and output on its own entry, labelled by what runs it.
TEST_F(SharedSetupImporterTest, ListsEveryCommandWithWhatRunsIt) {
    EncoderMapping command = mappingOf(TargetKind::command);
    command.parameter = "deploy --prod";
    command.turnShortcut = "volume \"$VELDRIN_VALUE\"";
    command.statusShortcut = "cat /tmp/state";
    EncoderMapping turnOnly = mappingOf(TargetKind::command);
    turnOnly.turnShortcut = "nudge";
    EncoderMapping shortcut = mappingOf(TargetKind::shortcut);
    shortcut.parameter = "Lights";
    shortcut.statusShortcut = "Lights State";
    EncoderMapping emptyShortcut = mappingOf(TargetKind::shortcut);
    EncoderMapping emptyCommand = mappingOf(TargetKind::command);
    EncoderMapping keyboard = mappingOf(TargetKind::keyboard);
    keyboard.statusShortcut = "Caps State";
    EncoderMapping gestures = mappingOf(TargetKind::systemVolume);
    gestures.pressAction = GestureAction::runCommand("press cmd");
    gestures.longPress = GestureAction::openApp("org.gnome.Terminal");
    gestures.doublePress = GestureAction::pressKeys(std::nullopt);
    EncoderMapping wheel = mappingOf(TargetKind::wheel);
    wheel.wheelItems = {
        GestureAction::runShortcut("Focus"),    GestureAction::pressKeys(std::nullopt),
        GestureAction::openApp("firefox"),      GestureAction::runCommand("top"),
        GestureAction::setOutputDevice("hdmi"), GestureAction::setLevel(1)};
    EncoderMapping more = mappingOf(TargetKind::hueLight);
    more.longPress = GestureAction::runShortcut("Bright");
    more.doublePress = GestureAction::runCommand("dim");
    more.pressAction = GestureAction::setOutputDevice("usb");
    const SharedFile file = setupFile(
        {control(0, 0, command), control(0, 1, turnOnly), control(0, 2, shortcut),
         control(0, 3, emptyShortcut), control(0, 4, emptyCommand), control(0, 5, keyboard),
         control(0, 6, gestures), control(0, 7, wheel), control(0, 8, more, std::nullopt, true)});

    const SharedImportReview review = importer().review(file, noHue);
    EXPECT_EQ(review.runs,
              (Texts{
                  "Mix \u00B7 Knob 1: press runs the command \u201Cdeploy --prod\u201D",
                  "Mix \u00B7 Knob 1: turn runs the command \u201Cvolume \"$VELDRIN_VALUE\"\u201D",
                  "Mix \u00B7 Knob 1: status runs the command \u201Ccat /tmp/state\u201D",
                  "Mix \u00B7 Knob 2: turn runs the command \u201Cnudge\u201D",
                  "Mix \u00B7 Knob 3: press runs the shortcut \u201CLights\u201D",
                  "Mix \u00B7 Knob 3: status runs the shortcut \u201CLights State\u201D",
                  "Mix \u00B7 Knob 4: runs the shortcut \u201C\u201D",
                  "Mix \u00B7 Knob 6: presses keys",
                  "Mix \u00B7 Knob 6: status runs the shortcut \u201CCaps State\u201D",
                  "Mix \u00B7 Knob 7: press runs the command \u201Cpress cmd\u201D",
                  "Mix \u00B7 Knob 7: long press opens org.gnome.Terminal",
                  "Mix \u00B7 Knob 7: double press presses keys",
                  "Mix \u00B7 Knob 8: wheel item runs the shortcut \u201CFocus\u201D",
                  "Mix \u00B7 Knob 8: wheel item presses keys",
                  "Mix \u00B7 Knob 8: wheel item opens firefox",
                  "Mix \u00B7 Knob 8: wheel item runs the command \u201Ctop\u201D",
                  "Mix \u00B7 Knob 8: wheel item switches the audio output",
                  "Mix \u00B7 Knob 9 (Shift): press switches the audio output",
                  "Mix \u00B7 Knob 9 (Shift): long press runs the shortcut \u201CBright\u201D",
                  "Mix \u00B7 Knob 9 (Shift): double press runs the command \u201Cdim\u201D",
              }));
    // The shell commands among them, as the controls say: a command control's fields and
    // command actions, never a shortcut.
    EXPECT_EQ(review.commandRuns, (std::vector<std::size_t>{0, 1, 2, 3, 9, 15, 19}));
    EXPECT_TRUE(review.unmatched.empty());
    EXPECT_TRUE(review.dropped.empty());
}

TEST_F(SharedSetupImporterTest, DropsScenesSetupsAndCommandsThatBelongedToTheOtherSide) {
    const Uuid scene = SequentialRandomSource::numbered(100);
    EncoderMapping gestures = mappingOf(TargetKind::systemVolume);
    gestures.pressAction = GestureAction::switchSetup(scene);
    gestures.longPress = GestureAction::recallScene(scene);
    gestures.doublePress = GestureAction::setLevel(0.5);
    gestures.wheelItems = {GestureAction::switchSetup(scene), GestureAction::setLevel(0.2),
                           GestureAction::recallScene(scene)};
    EncoderMapping app = mappingOf(TargetKind::app);
    app.appScene = scene;
    EncoderMapping leftOut = mappingOf(TargetKind::command);
    const SharedFile file = setupFile({control(0, 0, gestures), control(0, 1, app),
                                       control(0, 2, leftOut, Names{{"commandLeftOut", "1"}})});

    const auto resolution = importer().resolved(file, noHue);
    EXPECT_EQ(resolution.review.dropped,
              (Texts{"Mix \u00B7 Knob 1: press (a scene or setup from the other computer)",
                     "Mix \u00B7 Knob 1: long press (a scene or setup from the other computer)",
                     "Mix \u00B7 Knob 1: wheel item (a scene or setup from the other computer)",
                     "Mix \u00B7 Knob 1: wheel item (a scene or setup from the other computer)",
                     "Mix \u00B7 Knob 2: a setup or scene from the other computer",
                     "Mix \u00B7 Knob 3: its command (left out by whoever shared it)"}));
    EXPECT_TRUE(resolution.review.runs.empty());
    const auto& resolved = resolution.controls[0].mapping;
    EXPECT_EQ(resolved.pressAction, GestureAction::none());
    EXPECT_EQ(resolved.longPress, GestureAction::none());
    EXPECT_EQ(resolved.doublePress, GestureAction::setLevel(0.5));
    EXPECT_EQ(resolved.wheelItems, std::vector<GestureAction>{GestureAction::setLevel(0.2)});
    EXPECT_EQ(resolution.controls[1].mapping.appScene, std::nullopt);
}

TEST_F(SharedSetupImporterTest, ImportsANewSetupWithThisControllersNumbersOverEveryBank) {
    engine->modifyConfig([](AppConfig& config) {
        for (int slot : {1, 2}) {
            EncoderMapping own = config.mapping(slot);
            own.encoderCC = 40 + slot;
            own.pushCC = 50 + slot;
            own.pushMode = PushMode::noteToggle;
            own.ringStyle = RingStyle::dot;
            own.kind = TargetKind::systemVolume;  // what the controller does now
            config.setMapping(own);
        }
        config.bankNames = {"Now 1", "Now 2", "Now 3", "Now 4"};
    });
    const AppConfig before = engine->config();

    EncoderMapping shared = mappingOf(TargetKind::spotifyVolume);
    shared.id = 9;
    shared.encoderCC = 99;
    shared.pushMode = PushMode::ccToggle;
    shared.name = "Music";
    EncoderMapping shiftShared = mappingOf(TargetKind::appleMusicVolume);
    shiftShared.id = 300;
    SharedFile file =
        setupFile({control(0, 1, shared), control(0, 1, shiftShared, {}, true)}, {"Drums", ""});
    file.setupName = "Gig";

    const auto id = importer().importSetup(file, noHue);
    ASSERT_TRUE(id);
    EXPECT_EQ(engine->config(), before);
    EXPECT_EQ(engine->setups().activeSetupID(), std::nullopt);
    const DeviceSetup* setup = engine->setups().setup(*id);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->name, "Gig");
    EXPECT_EQ(setup->banks, std::nullopt);
    EXPECT_EQ(setup->bankNames, (Texts{"Drums", "", "Now 3", "Now 4"}));

    EncoderMapping main = shared;
    main.id = 1;
    main.encoderCC = 41;
    main.pushCC = 51;
    main.pushMode = PushMode::noteToggle;
    main.ringStyle = RingStyle::dot;
    EXPECT_EQ(setup->mappings[1], main);
    EncoderMapping shift = shiftShared;
    shift.id = 257;
    shift.encoderCC = 41;
    shift.pushCC = 51;
    shift.pushMode = PushMode::noteToggle;
    shift.ringStyle = RingStyle::dot;
    EXPECT_EQ(setup->shiftMappings[1], shift);

    // Slots the file leaves alone: factory mappings, this controller's numbers on the main layer.
    EncoderMapping untouched = EncoderMapping::factoryDefault(2);
    untouched.encoderCC = 42;
    untouched.pushCC = 52;
    untouched.pushMode = PushMode::noteToggle;
    untouched.ringStyle = RingStyle::dot;
    EXPECT_EQ(setup->mappings[2], untouched);
    EncoderMapping plainShift = EncoderMapping::factoryDefault(2);
    plainShift.id = 258;
    EXPECT_EQ(setup->shiftMappings[2], plainShift);
    EXPECT_EQ(setup->mappings[200], EncoderMapping::factoryDefault(200));
}

TEST_F(SharedSetupImporterTest, ASetupFileWithoutControlsStillGivesASetupAndAnEmptyReview) {
    const SharedFile file = setupFile({});
    EXPECT_TRUE(importer().review(file, noHue).isEmpty());
    const auto id = importer().importSetup(file, noHue);
    ASSERT_TRUE(id);
    const DeviceSetup* setup = engine->setups().setup(*id);
    ASSERT_TRUE(setup);
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        EncoderMapping shift = EncoderMapping::factoryDefault(slot);
        shift.id = slot + 256;
        ASSERT_EQ(setup->mappings[static_cast<std::size_t>(slot)],
                  EncoderMapping::factoryDefault(slot))
            << slot;
        ASSERT_EQ(setup->shiftMappings[static_cast<std::size_t>(slot)], shift) << slot;
    }
}

TEST_F(SharedSetupImporterTest, ImportsNothingFromAControllerFile) {
    SharedFile file = setupFile({control(0, 0, mappingOf(TargetKind::keyboard))});
    file.kind = SharedFile::Kind::controller;
    EXPECT_EQ(importer().importSetup(file, noHue), std::nullopt);
    EXPECT_TRUE(engine->setups().setupList().get().empty());
}

TEST_F(SharedSetupImporterTest, NamesEachImportedSetupApart) {
    SharedFile unnamed = setupFile({});
    unnamed.setupName.reset();
    SharedFile live = setupFile({});
    live.setupName = "Live";
    engine->setups().addSetup("live", engine->config());

    std::vector<std::string> names;
    for (const SharedFile* file : {&unnamed, &unnamed, &unnamed, &live, &live}) {
        const auto id = importer().importSetup(*file, noHue);
        names.push_back(engine->setups().setup(*id)->name);
    }
    EXPECT_EQ(names, (Texts{"Shared Setup", "Shared Setup 2", "Shared Setup 3", "Live", "Live 2"}));
}

// A setup carrying every kind of command, exported, shared and opened on the other side.
TEST_F(SharedSetupImporterTest, NoCommandSurvivesLeavingCommandsOut) {
    const auto set = [this](int id, const std::function<void(EncoderMapping&)>& change) {
        edit(id, change);
    };
    set(0, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.parameter = "secret-press";
        m.turnShortcut = "secret-turn";
        m.statusShortcut = "secret-status";
    });
    set(1, [](EncoderMapping& m) {
        m.kind = TargetKind::systemVolume;
        m.pressAction = GestureAction::runCommand("secret-gesture-press");
        m.longPress = GestureAction::runCommand("secret-long");
        m.doublePress = GestureAction::runCommand("secret-double");
    });
    set(2, [](EncoderMapping& m) {
        m.kind = TargetKind::wheel;
        m.wheelItems = {GestureAction::runCommand("secret-item"), GestureAction::setLevel(0.5)};
    });
    set(3 + 256, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.turnShortcut = "secret-shift-turn";
    });
    const SharedExporter exporter(*engine, sources, std::nullopt);
    const SharedFile full =
        exporter.sharedSetup("Mine", [](const EncoderMapping&) { return Names{}; });

    const auto commandsIn = [](const SharedImportReview& review) {
        return std::count_if(review.runs.begin(), review.runs.end(), [](const std::string& entry) {
            return entry.find("runs the command") != std::string::npos;
        });
    };
    EXPECT_EQ(commandsIn(importer().review(full, noHue)), 8);

    SharedExportOptions options;
    options.leaveOutCommands = true;
    const std::string document = full.applying(options, {}).encoded();
    EXPECT_EQ(document.find("secret"), std::string::npos) << document;
    const auto opened = SharedFile::decode(document, 0);
    ASSERT_TRUE(std::holds_alternative<SharedFile>(opened));
    const SharedImportReview review = importer().review(std::get<SharedFile>(opened), noHue);
    EXPECT_EQ(commandsIn(review), 0);
    EXPECT_EQ(review.dropped,
              (Texts{"Bank 1 \u00B7 Knob 1: its command (left out by whoever shared it)",
                     "Bank 1 \u00B7 Knob 2: its command (left out by whoever shared it)",
                     "Bank 1 \u00B7 Knob 3: its command (left out by whoever shared it)",
                     "Bank 1 \u00B7 Knob 4 (Shift): its command (left out by whoever shared it)"}));
}

}  // namespace
}  // namespace veldrin::test::shared_setup_importer_tests
