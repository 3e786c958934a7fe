#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Support/ModelPrinting.h"
#include "VeldrinCore/Sharing/SharedFile.h"
#include "VeldrinCore/Sharing/WholeNameReplacer.h"

namespace veldrin::test::shared_privacy_pass_tests {
namespace {

using Names = SharedControl::Names;

SharedExportOptions options(bool genericHue, bool genericOBS, bool leaveOutCommands) {
    SharedExportOptions result;
    result.genericHue = genericHue;
    result.genericOBS = genericOBS;
    result.leaveOutCommands = leaveOutCommands;
    return result;
}

const SharedExportOptions kNothing = options(false, false, false);
const SharedExportOptions kOnlyHue = options(true, false, false);
const SharedExportOptions kOnlyOBS = options(false, true, false);
const SharedExportOptions kOnlyCommands = options(false, false, true);

// A setup file of the given controls, numbered by their place in the list.
SharedFile setupOf(std::vector<EncoderMapping> mappings, std::vector<std::optional<Names>> names) {
    SharedFile file;
    file.kind = SharedFile::Kind::setup;
    file.controller = "Twister";
    file.controllerName = "Midi Fighter Twister";
    file.setupName = "Studio";
    file.bankNames = std::vector<std::string>{"", "", "", ""};
    std::vector<SharedControl> controls;
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        SharedControl control;
        control.control = static_cast<std::int64_t>(i);
        control.mapping = mappings[i];
        control.names = i < names.size() ? names[i] : std::nullopt;
        controls.push_back(control);
    }
    file.controls = controls;
    return file;
}

EncoderMapping mappingOf(TargetKind kind, const std::string& name = "") {
    EncoderMapping mapping;
    mapping.kind = kind;
    mapping.name = name;
    return mapping;
}

Names hueLight(const std::string& name, const std::string& room = "") {
    Names names{{"hue", name}, {"hueKind", "light"}};
    if (!room.empty()) names["hueRoom"] = room;
    return names;
}

TEST(SharedPrivacyPass, NumbersHueLightsPerRoomAndRoomsAcrossControls) {
    const SharedFile file =
        setupOf({mappingOf(TargetKind::hueLight), mappingOf(TargetKind::hueLight),
                 mappingOf(TargetKind::hueLight), mappingOf(TargetKind::hueLight),
                 mappingOf(TargetKind::hueLight), mappingOf(TargetKind::hueLight)},
                {hueLight("A", "Kitchen"), hueLight("B", "Kitchen"), hueLight("C"),
                 Names{{"hue", "Kitchen"}, {"hueKind", "room"}},
                 Names{{"hue", "Upstairs"}, {"hueKind", "zone"}}, hueLight("A", "Kitchen")});
    const SharedFile shared = file.applying(kOnlyHue, {});

    const std::vector<std::optional<Names>> expected{
        Names{{"hue", "Room 1 Light 1"}, {"hueKind", "light"}, {"hueRoom", "Room 1"}},
        Names{{"hue", "Room 1 Light 2"}, {"hueKind", "light"}, {"hueRoom", "Room 1"}},
        Names{{"hue", "Light 1"}, {"hueKind", "light"}},
        Names{{"hue", "Room 1"}, {"hueKind", "room"}},
        Names{{"hue", "Zone 1"}, {"hueKind", "zone"}},
        Names{{"hue", "Room 1 Light 1"}, {"hueKind", "light"}, {"hueRoom", "Room 1"}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*shared.controls)[i].names, expected[i]) << "control " << i;
        EXPECT_EQ((*shared.controls)[i].mapping, (*file.controls)[i].mapping) << "control " << i;
    }
}

TEST(SharedPrivacyPass, LeavesHueNamesOfOtherKindsAndWithoutTheOptionAlone) {
    const SharedFile file = setupOf({mappingOf(TargetKind::obs), mappingOf(TargetKind::hueLight)},
                                    {hueLight("Lamp"), hueLight("Lamp")});
    EXPECT_EQ(file.applying(kOnlyHue, {}).controls->at(0).names, hueLight("Lamp"));
    EXPECT_EQ(file.applying(kNothing, {}), file);
}

TEST(SharedPrivacyPass, NumbersOBSScenesByTheirPlaceInOBSThenTheOnesOBSNoLongerHas) {
    EncoderMapping main = mappingOf(TargetKind::obs);
    main.obsScene = "Main";
    EncoderMapping old = mappingOf(TargetKind::obs);
    old.obsScene = "Old";
    EncoderMapping gestures = mappingOf(TargetKind::wheel);
    gestures.longPress = GestureAction::obsScene("Old");
    gestures.pressAction = GestureAction::obsScene("Intro");
    gestures.wheelItems = {GestureAction::obsScene("Gone"), GestureAction::obsScene("Main"),
                           GestureAction::setLevel(0.5)};
    EncoderMapping untouched = mappingOf(TargetKind::systemVolume);
    const SharedFile shared =
        setupOf({main, old, gestures, untouched}, {}).applying(kOnlyOBS, {"Intro", "Main"});

    const auto& controls = *shared.controls;
    EXPECT_EQ(controls[0].mapping.obsScene, "Scene 2");
    EXPECT_EQ(controls[1].mapping.obsScene, "Scene 3");
    EXPECT_EQ(controls[2].mapping.longPress, GestureAction::obsScene("Scene 3"));
    EXPECT_EQ(controls[2].mapping.pressAction, GestureAction::obsScene("Scene 1"));
    EXPECT_EQ(controls[2].mapping.wheelItems,
              (std::vector<GestureAction>{GestureAction::obsScene("Scene 4"),
                                          GestureAction::obsScene("Scene 2"),
                                          GestureAction::setLevel(0.5)}));
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(controls[static_cast<std::size_t>(i)].names, (Names{{"obsGeneric", "1"}}))
            << "control " << i;
    }
    EXPECT_EQ(controls[3].names, std::nullopt);
}

TEST(SharedPrivacyPass, NumbersOBSInputsSourcesAndFiltersApart) {
    EncoderMapping source = mappingOf(TargetKind::obs);
    source.obsInput = "Mic";
    source.obsItem = "Camera";
    source.obsPush = OBSPush::sourceVisible;
    EncoderMapping filter = mappingOf(TargetKind::obs);
    filter.obsInput = "Desk";
    filter.obsItem = "Blur";
    filter.obsPush = OBSPush::filter;
    EncoderMapping again = mappingOf(TargetKind::obs);
    again.obsInput = "Mic";
    const SharedFile shared = setupOf({source, filter, again}, {}).applying(kOnlyOBS, {});

    const auto& controls = *shared.controls;
    EXPECT_EQ(controls[0].mapping.obsInput, "Input 1");
    EXPECT_EQ(controls[0].mapping.obsItem, "Source 1");
    EXPECT_EQ(controls[1].mapping.obsInput, "Input 2");
    EXPECT_EQ(controls[1].mapping.obsItem, "Filter 1");
    EXPECT_EQ(controls[2].mapping.obsInput, "Input 1");
}

// Private names are replaced in the texts the user typed, as whole names, in one pass over the
// original text.
TEST(SharedPrivacyPass, ReplacesPrivateNamesInKnobBankAndSetupNames) {
    EncoderMapping lamp = mappingOf(TargetKind::hueLight, "Kitchen lamp");
    EncoderMapping mic = mappingOf(TargetKind::obs, "Mic and Microphone, Mic2, Mic!");
    mic.obsInput = "Mic";
    EncoderMapping main = mappingOf(TargetKind::obs, "Main to Scene 1");
    main.obsScene = "Main";
    EncoderMapping scene = mappingOf(TargetKind::obs);
    scene.obsScene = "Scene 1";  // a scene OBS calls "Scene 1", now in second place
    EncoderMapping empty = mappingOf(TargetKind::hueLight);
    SharedFile file =
        setupOf({lamp, mic, main, scene, empty}, {hueLight("Kitchen lamp", "Kitchen"), std::nullopt,
                                                  std::nullopt, std::nullopt, hueLight("", "Den")});
    file.bankNames = std::vector<std::string>{"Kitchen", "Kitchens", "Den / Main", ""};
    file.setupName = "Kitchen lamp in Kitchen";
    const SharedFile shared = file.applying(SharedExportOptions(), {"Main", "Scene 1"});

    const auto& controls = *shared.controls;
    EXPECT_EQ(controls[0].mapping.name, "Room 1 Light 1");
    EXPECT_EQ(controls[1].mapping.name, "Input 1 and Microphone, Mic2, Input 1!");
    EXPECT_EQ(controls[2].mapping.name, "Scene 1 to Scene 2");
    EXPECT_EQ(controls[4].names,
              (Names{{"hue", "Room 2 Light 1"}, {"hueKind", "light"}, {"hueRoom", "Room 2"}}));
    EXPECT_EQ(shared.bankNames,
              (std::vector<std::string>{"Room 1", "Kitchens", "Room 2 / Scene 1", ""}));
    EXPECT_EQ(shared.setupName, "Room 1 Light 1 in Room 1");
    EXPECT_EQ(shared.controllerName, file.controllerName);
}

TEST(WholeNameReplacer, ReplacesOnlyWholeNamesLongestFirstInOnePass) {
    const WholeNameReplacer replacer({{"Mic", "Input 1"},
                                      {"Input", "Input 2"},
                                      {"Kitchen", "Room 1"},
                                      {"Kitchen lamp", "Room 1 Light 1"},
                                      {"Café", "Room 2"},
                                      {"", "never"},
                                      {"#1", "Scene 9"}});
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Mic", "Input 1"},
        {"Microphone", "Microphone"},
        {"Mic2 Mic_b", "Mic2 Mic_b"},
        {"(Mic)", "(Input 1)"},
        {"Mic Input", "Input 1 Input 2"},
        {"Kitchen lamp, Kitchen", "Room 1 Light 1, Room 1"},
        {"Kitchen lamps", "Room 1 lamps"},
        {"Café au lait", "Room 2 au lait"},
        {"Cafés", "Cafés"},
        {"Cafe\u0301", "Cafe\u0301"},
        {"take#1", "takeScene 9"},
        {"", ""},
        {"bad \xFF Mic", "bad \xFF Input 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(replacer.apply(c.text), c.expected) << c.text;
}

// Every command a control carries goes when commands are left out; nothing else does.
TEST(SharedPrivacyPass, LeavesOutEveryShellCommand) {
    EncoderMapping command = mappingOf(TargetKind::command, "Deploy");
    command.parameter = "deploy --prod";
    command.turnShortcut = "volume $VELDRIN_VALUE";
    command.statusShortcut = "status";
    command.pressAction = GestureAction::runCommand("press");
    command.longPress = GestureAction::runCommand("long");
    command.doublePress = GestureAction::runShortcut("Focus");
    EncoderMapping wheel = mappingOf(TargetKind::wheel);
    wheel.wheelItems = {GestureAction::runCommand("one"), GestureAction::openApp("org.example"),
                        GestureAction::none(), GestureAction::runCommand("two")};
    EncoderMapping keys = mappingOf(TargetKind::keyboard);
    keys.statusShortcut = "Key Status";
    const SharedFile file = setupOf({command, wheel, keys}, {});
    const SharedFile shared = file.applying(kOnlyCommands, {});

    const auto& controls = *shared.controls;
    EncoderMapping expectedCommand = command;
    expectedCommand.parameter.clear();
    expectedCommand.turnShortcut.clear();
    expectedCommand.statusShortcut.clear();
    expectedCommand.pressAction = GestureAction::none();
    expectedCommand.longPress = GestureAction::none();
    EXPECT_EQ(controls[0].mapping, expectedCommand);
    EXPECT_EQ(controls[0].names, (Names{{"commandLeftOut", "1"}}));
    EXPECT_EQ(controls[1].mapping.wheelItems,
              std::vector<GestureAction>{GestureAction::openApp("org.example")});
    EXPECT_EQ(controls[1].names, (Names{{"commandLeftOut", "1"}}));
    EXPECT_EQ(controls[2].mapping, keys);  // its status runs a shortcut, not a shell command
    EXPECT_EQ(controls[2].names, std::nullopt);
}

TEST(SharedPrivacyPass, DropsWheelItemsThatDoNothingWhateverTheOptions) {
    EncoderMapping wheel = mappingOf(TargetKind::wheel);
    wheel.wheelItems = {GestureAction::none(), GestureAction::runCommand("ls"),
                        GestureAction::none()};
    const SharedFile shared = setupOf({wheel}, {}).applying(kNothing, {});
    EXPECT_EQ(shared.controls->at(0).mapping.wheelItems,
              std::vector<GestureAction>{GestureAction::runCommand("ls")});
    EXPECT_EQ(shared.controls->at(0).names, std::nullopt);
}

TEST(SharedPrivacyPass, ChangesNeitherAControllerFileNorTheFileItIsCalledOn) {
    SharedFile controller;
    controller.controller = "PadBox";
    controller.controllerName = "Pad Box";
    controller.setupName = "Kitchen";
    EXPECT_EQ(controller.applying(options(true, true, true), {}), controller);

    EncoderMapping lamp = mappingOf(TargetKind::hueLight, "Lamp");
    const SharedFile setup = setupOf({lamp}, {hueLight("Lamp")});
    const SharedFile before = setup;
    (void)setup.applying(options(true, true, true), {});
    EXPECT_EQ(setup, before);
}

}  // namespace
}  // namespace veldrin::test::shared_privacy_pass_tests
