#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Veldrin/UI/Models/Sharing/ExportOptionsModel.h"
#include "Veldrin/UI/Models/Sharing/HueMatchModel.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"
#include "Veldrin/UI/Sharing/ExportOptionsView.h"
#include "Veldrin/UI/Sharing/HueMatchView.h"
#include "Veldrin/UI/Sharing/SharingAlert.h"
#include "VeldrinCore/Drivers/ControllerLayout.h"
#include "VeldrinCore/Sharing/SharedFile.h"
#include "VeldrinCore/Sharing/SharedSetupResolver.h"

namespace veldrin::test::sharing_windows_tests {
namespace {

using Names = SharedControl::Names;

SharedFile setupOf(const std::vector<std::pair<EncoderMapping, std::optional<Names>>>& controls) {
    SharedFile file;
    file.kind = SharedFile::Kind::setup;
    file.controller = "Twister";
    file.setupName = "Evening";
    file.bankNames = std::vector<std::string>{"Lights", "Stream", "", ""};
    file.controls.emplace();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SharedControl control;
        control.bank = static_cast<std::int64_t>(i / 16);
        control.control = static_cast<std::int64_t>(i % 16);
        control.mapping = controls[i].first;
        control.names = controls[i].second;
        file.controls->push_back(control);
    }
    return file;
}

EncoderMapping mappingOf(TargetKind kind) {
    EncoderMapping mapping;
    mapping.kind = kind;
    return mapping;
}

Names hue(const std::string& name, const std::string& kind, const std::string& room = "") {
    Names names{{"hue", name}, {"hueKind", kind}};
    if (!room.empty()) names["hueRoom"] = room;
    return names;
}

std::vector<HueResource> yourHome() {
    const auto light = [](const char* id, const char* name) {
        return HueResource{HueResource::Kind::light, id, name, std::nullopt, std::nullopt};
    };
    return {light("1", "Ceiling"),
            light("2", "Spot"),
            light("3", "Floor"),
            light("4", "Desk lamp"),
            HueResource{HueResource::Kind::room, "10", "Living room", {{"1", "2", "3"}}, {}},
            HueResource{HueResource::Kind::room, "11", "Office", {{"4"}}, {}},
            HueResource{HueResource::Kind::zone, "20", "Downstairs", {{"1", "4"}}, {}}};
}

void savePicture(QWidget& window, const QString& name) {
    window.show();
    // Layout requests post further ones (the scrolling page follows its form): a few rounds.
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
    const QImage image = window.grab().toImage();
    EXPECT_GT(image.height(), 100) << name.toStdString();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/sharing-") + name + ".png");
}

// `exec()` with a key pressed once the window runs.
int execPressing(QDialog& window, Qt::Key key) {
    QTimer::singleShot(0, &window, [&window, key] {
        QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(focus, key);
    });
    return window.exec();
}

SharedFile hueSetup() {
    return setupOf({{mappingOf(TargetKind::hueLight), hue("Lounge", "room")},
                    {mappingOf(TargetKind::hueLight), hue("Lamp", "light", "Lounge")},
                    {mappingOf(TargetKind::hueLight), hue("Desk", "light", "Lounge")},
                    {mappingOf(TargetKind::hueLight), hue("Ceiling", "light", "Lounge")},
                    {mappingOf(TargetKind::hueLight), hue("Downstairs", "zone")},
                    {mappingOf(TargetKind::hueLight), hue("Reading lamp", "light", "Study")},
                    {mappingOf(TargetKind::hueLight), hue("Strip", "light")}});
}

TEST(HueMatchView, ChoosingARoomRefillsItsLightsAndTheButtonsEndTheRun) {
    auto model = HueMatchModel::make(hueSetup(), yourHome());
    ASSERT_TRUE(model);
    HueMatchView window(*model);
    window.setWindowTitle(QStringLiteral("Match Hue Lights \u00B7 Evening"));
    window.resize(520, 360);
    savePicture(window, QStringLiteral("hue-match-short"));
    window.resize(520, 520);
    savePicture(window, QStringLiteral("hue-match"));

    const auto pickers = window.pickers();
    ASSERT_EQ(pickers.size(), 8u);
    // Their Lounge has no room of that name here: not matched, and so are its lights.
    EXPECT_EQ(pickers[0]->currentText(), QStringLiteral("Not matched"));
    EXPECT_EQ(pickers[1]->currentText(), QStringLiteral("Not matched"));
    const int living = pickers[0]->findText(QStringLiteral("Living room"));
    ASSERT_GE(living, 0);
    pickers[0]->setCurrentIndex(living);
    Q_EMIT pickers[0]->activated(living);
    EXPECT_EQ(pickers[1]->currentText(), QStringLiteral("Floor"));
    EXPECT_EQ(pickers[2]->currentText(), QStringLiteral("Spot"));
    EXPECT_EQ(pickers[3]->currentText(), QStringLiteral("Ceiling"));
    EXPECT_EQ(model->match(hue("Lamp", "light", "Lounge")), "3");
    savePicture(window, QStringLiteral("hue-match-chosen"));

    EXPECT_EQ(execPressing(window, Qt::Key_Return), 1);
    EXPECT_EQ(execPressing(window, Qt::Key_Escape), 0);
    QTimer::singleShot(0, &window, [&window] { window.cancelButton()->click(); });
    EXPECT_EQ(window.exec(), 0);
}

ExportOptionsModel exportModel(const SharedFile& file) {
    const SharedSetupResolver resolver(ControllerLayout::twister(), {}, {});
    return ExportOptionsModel(file, resolver.resolve(file, {}).review);
}

TEST(ExportOptionsView, LeavingOutCommandsHidesTheirLinesAtOnceAndEveryLineIsListed) {
    std::vector<std::pair<EncoderMapping, std::optional<Names>>> controls{
        {mappingOf(TargetKind::hueLight), hue("Kids room", "room")},
        {mappingOf(TargetKind::obs), std::nullopt},
    };
    EncoderMapping command = mappingOf(TargetKind::command);
    command.parameter = "ssh studio@10.0.0.4 start-stream";
    controls.push_back({command, std::nullopt});
    EncoderMapping shortcut = mappingOf(TargetKind::shortcut);
    shortcut.parameter = "Evening commands";
    controls.push_back({shortcut, std::nullopt});
    for (int i = 0; i < 14; ++i) controls.push_back({mappingOf(TargetKind::keyboard), {}});
    ExportOptionsModel model = exportModel(setupOf(controls));
    ExportOptionsView window(model);
    window.setWindowTitle(QStringLiteral("Export Midi Fighter Twister + Controls"));
    window.resize(520, 420);
    savePicture(window, QStringLiteral("export-options"));

    ASSERT_EQ(window.switches().size(), 3u);
    EXPECT_EQ(window.sharedLines().size(), 16);
    window.switches()[2]->click();
    EXPECT_TRUE(model.options().leaveOutCommands);
    EXPECT_EQ(window.sharedLines().size(), 15);
    EXPECT_TRUE(window.sharedLines().contains(QStringLiteral(
        "Lights \u00B7 Knob 4: press runs the shortcut \u201CEvening commands\u201D")));

    EXPECT_EQ(execPressing(window, Qt::Key_Escape), 0);
    EXPECT_EQ(execPressing(window, Qt::Key_Return), 1);
}

TEST(ExportOptionsView, ASetupWithNothingPersonalSaysSo) {
    ExportOptionsModel model = exportModel(setupOf({{mappingOf(TargetKind::systemVolume), {}}}));
    ExportOptionsView window(model);
    window.resize(520, 420);
    savePicture(window, QStringLiteral("export-options-nothing"));
    EXPECT_TRUE(window.switches().empty());
    bool says = false;
    for (auto* label : window.findChildren<QLabel*>()) {
        says = says || label->text() == ExportOptionsModel::kNothingToHide;
    }
    EXPECT_TRUE(says);
    EXPECT_FALSE(window.sharedSection()->isVisible());
}

// The review of a setup that runs commands: a warning whose text scrolls, every line kept.
TEST(SharingAlert, ALongReviewScrollsAndEscapeChoosesTheLastButton) {
    std::vector<std::string> runs;
    for (int knob = 1; knob <= 24; ++knob) {
        runs.push_back("Mix \u00B7 Knob " + std::to_string(knob) +
                       ": press runs the command \u201Ccurl -s http://studio.local/scene/" +
                       std::to_string(knob) + "\u201D");
    }
    const SharedImporter::Alert review{
        "Add \u201CEvening\u201D?",
        "It's added to the Midi Fighter Twister as a new setup, \u201CEvening\u201D; what your "
        "controls do now stays as it is.\n\n\u26A0\uFE0F It runs things on this computer:\n" +
            SharedImporter::list(runs, true),
        {"Add Setup", "Cancel"},
        true};
    SharingAlert alert(review);
    savePicture(alert, QStringLiteral("review-with-commands"));
    EXPECT_TRUE(alert.text()->text().contains(QStringLiteral("scene/24")));
    EXPECT_LE(alert.height(), SharingAlert::kMaxTextHeight + 200);
    EXPECT_EQ(execPressing(alert, Qt::Key_Escape), 1);
    EXPECT_EQ(execPressing(alert, Qt::Key_Return), 0);
}

}  // namespace
}  // namespace veldrin::test::sharing_windows_tests
