#include "Veldrin/UI/Models/Sharing/ExportOptionsModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerLayout.h"
#include "VeldrinCore/Sharing/SharedFile.h"
#include "VeldrinCore/Sharing/SharedSetupResolver.h"

namespace veldrin::test::export_options_model_tests {
namespace {

using Texts = std::vector<std::string>;
using Choice = ExportOptionsModel::Choice;

EncoderMapping mappingOf(TargetKind kind, const std::function<void(EncoderMapping&)>& edit = {}) {
    EncoderMapping mapping;
    mapping.kind = kind;
    if (edit) edit(mapping);
    return mapping;
}

SharedFile setupOf(const std::vector<EncoderMapping>& mappings) {
    SharedFile file;
    file.kind = SharedFile::Kind::setup;
    file.controller = "Twister";
    file.setupName = "Mine";
    file.bankNames = Texts{"Mix", "", "", ""};
    file.controls.emplace();
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        SharedControl control;
        control.control = static_cast<std::int64_t>(i);
        control.mapping = mappings[i];
        file.controls->push_back(control);
    }
    return file;
}

// The model as the export makes it: with the review of importing the same file here.
ExportOptionsModel modelOf(const SharedFile& file) {
    const SharedSetupResolver resolver(ControllerLayout::twister(), {}, {});
    return ExportOptionsModel(file, resolver.resolve(file, {}).review);
}

Texts titles(const ExportOptionsModel& model) {
    Texts list;
    for (const auto& toggle : model.toggles()) list.push_back(toggle.title);
    return list;
}

struct OfferCase {
    const char* name;
    std::vector<EncoderMapping> mappings;
    bool hue;
    bool obs;
    bool commands;
};

TEST(ExportOptionsModel, OffersTheChoicesTheControlsCallFor) {
    const std::vector<OfferCase> cases{
        {"nothing personal",
         {mappingOf(TargetKind::systemVolume),
          mappingOf(TargetKind::shortcut, [](auto& m) { m.parameter = "Lights"; })},
         false,
         false,
         false},
        {"a Hue light", {mappingOf(TargetKind::hueLight)}, true, false, false},
        {"an OBS control", {mappingOf(TargetKind::obs)}, false, true, false},
        {"a wheel of OBS scenes",
         {mappingOf(TargetKind::wheel, [](auto& m) { m.wheelSource = WheelSource::obsScenes; })},
         false,
         true,
         false},
        {"an OBS scene as the plain press",
         {mappingOf(TargetKind::systemVolume,
                    [](auto& m) { m.pressAction = GestureAction::obsScene("Kids Room"); })},
         false,
         true,
         false},
        {"an OBS scene as a wheel item",
         {mappingOf(TargetKind::wheel,
                    [](auto& m) { m.wheelItems = {GestureAction::obsScene("Desk")}; })},
         false,
         true,
         false},
        {"a command control",
         {mappingOf(TargetKind::command, [](auto& m) { m.statusShortcut = "cat /state"; })},
         false,
         false,
         true},
        {"a command control with nothing to run",
         {mappingOf(TargetKind::command)},
         false,
         false,
         false},
        {"a double press command",
         {mappingOf(TargetKind::hueLight,
                    [](auto& m) { m.doublePress = GestureAction::runCommand("dim"); })},
         true,
         false,
         true},
        {"a command wheel item",
         {mappingOf(TargetKind::wheel,
                    [](auto& m) { m.wheelItems = {GestureAction::runCommand("top")}; })},
         false,
         false,
         true},
        {"a shortcut named commands is not a command",
         {mappingOf(TargetKind::shortcut, [](auto& m) { m.parameter = "run my commands"; }),
          mappingOf(TargetKind::keyboard,
                    [](auto& m) { m.longPress = GestureAction::runShortcut("command"); })},
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        const ExportOptionsModel model = modelOf(setupOf(c.mappings));
        EXPECT_EQ(model.usesHue(), c.hue) << c.name;
        EXPECT_EQ(model.usesOBS(), c.obs) << c.name;
        EXPECT_EQ(model.usesCommands(), c.commands) << c.name;
        EXPECT_EQ(model.toggles().size(), int(c.hue) + int(c.obs) + int(c.commands)) << c.name;
    }
}

TEST(ExportOptionsModel, TogglesStartHidingNamesAndKeepingCommands) {
    ExportOptionsModel model = modelOf(
        setupOf({mappingOf(TargetKind::hueLight), mappingOf(TargetKind::obs),
                 mappingOf(TargetKind::command, [](auto& m) { m.parameter = "ssh me@home"; })}));
    EXPECT_EQ(titles(model),
              (Texts{"Generic Hue names (Room 1, Room 1 Light 2\u2026)",
                     "Generic OBS names (Scene 1, Input 1\u2026)", "Leave out shell commands"}));
    const auto toggles = model.toggles();
    EXPECT_TRUE(toggles[0].isOn);
    EXPECT_TRUE(toggles[1].isOn);
    EXPECT_FALSE(toggles[2].isOn);
    EXPECT_EQ(model.options(), SharedExportOptions{});

    model.set(Choice::genericHue, false);
    model.set(Choice::leaveOutCommands, true);
    EXPECT_EQ(model.options(), (SharedExportOptions{false, true, true}));
    EXPECT_FALSE(model.toggles()[0].isOn);
}

TEST(ExportOptionsModel, AFileWithoutControlsOffersNothing) {
    SharedFile file = setupOf({});
    file.controls.reset();
    const ExportOptionsModel model(file, {});
    EXPECT_TRUE(model.toggles().empty());
    EXPECT_TRUE(model.sharedLines().empty());
    EXPECT_EQ(model.options(), SharedExportOptions{});
}

TEST(ExportOptionsModel, LeavingOutCommandsHidesExactlyTheCommandLinesAtOnce) {
    ExportOptionsModel model = modelOf(setupOf({
        mappingOf(TargetKind::shortcut, [](auto& m) { m.parameter = "my commands"; }),
        mappingOf(TargetKind::command, [](auto& m) { m.turnShortcut = "nudge"; }),
        mappingOf(TargetKind::wheel,
                  [](auto& m) {
                      m.wheelItems = {GestureAction::runCommand("top"),
                                      GestureAction::openApp("firefox")};
                  }),
    }));
    const Texts all{
        "Mix \u00B7 Knob 1: press runs the shortcut \u201Cmy commands\u201D",
        "Mix \u00B7 Knob 2: turn runs the command \u201Cnudge\u201D",
        "Mix \u00B7 Knob 3: wheel item runs the command \u201Ctop\u201D",
        "Mix \u00B7 Knob 3: wheel item opens firefox",
    };
    EXPECT_EQ(model.sharedLines(), all);
    model.set(Choice::leaveOutCommands, true);
    EXPECT_EQ(model.sharedLines(), (Texts{all[0], all[3]}));
    model.set(Choice::leaveOutCommands, false);
    EXPECT_EQ(model.sharedLines(), all);
}

TEST(ExportOptionsModel, ListsEveryLineHoweverMany) {
    std::vector<EncoderMapping> mappings(16, mappingOf(TargetKind::keyboard));
    ExportOptionsModel model = modelOf(setupOf(mappings));
    EXPECT_EQ(model.sharedLines().size(), 16u);
    EXPECT_EQ(model.sharedLines().back(), "Mix \u00B7 Knob 16: presses keys");
}

TEST(ExportOptionsModel, OnlyCommandLinesLeftOutLeaveNothingToList) {
    ExportOptionsModel model =
        modelOf(setupOf({mappingOf(TargetKind::command, [](auto& m) { m.parameter = "reboot"; })}));
    model.set(Choice::leaveOutCommands, true);
    EXPECT_TRUE(model.sharedLines().empty());
}

// The privacy pass renames what made the OBS choice appear, the plain press's scene included.
TEST(ExportOptionsModel, AnOBSSceneOnThePlainPressIsMadeGenericWithTheRest) {
    const SharedFile file = setupOf({mappingOf(TargetKind::systemVolume, [](auto& m) {
        m.pressAction = GestureAction::obsScene("Kids Room");
    })});
    const ExportOptionsModel model = modelOf(file);
    ASSERT_TRUE(model.usesOBS());
    const SharedFile shared = file.applying(model.options(), {"Desk", "Kids Room"});
    EXPECT_EQ(shared.encoded().find("Kids Room"), std::string::npos);
    EXPECT_EQ((*shared.controls)[0].mapping.pressAction, GestureAction::obsScene("Scene 2"));
}

}  // namespace
}  // namespace veldrin::test::export_options_model_tests
