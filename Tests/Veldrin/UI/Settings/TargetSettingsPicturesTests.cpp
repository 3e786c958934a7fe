#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "Support/SettingsSectionsFixture.h"
#include "Veldrin/UI/Settings/DAWSettingsSections.h"
#include "Veldrin/UI/Settings/LiveSettingsSections.h"
#include "Veldrin/UI/Settings/OBSSettingsSections.h"
#include "Veldrin/UI/Settings/RadioRA2SettingsSections.h"
#include "Veldrin/UI/Settings/SmartControlsSection.h"

namespace veldrin::test {
namespace {

void click(QWidget& sections, const char* button) {
    auto* found = sections.findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// The sections of each target page, connected and not, drawn in a window as a page would hold
// them. Pictures for a person to look at, written under the build folder and never compared.
class TargetSettingsPictures : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    TargetSettingsPictures() { make(); }

    // Shows `sections` in a window, lets `play` act as the peer or the user, and saves the
    // window.
    void picture(std::unique_ptr<QWidget> sections, const QString& name,
                 const std::function<void(QWidget& sections)>& play = {}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        QWidget& shown = *sections;
        layout->addWidget(sections.release());
        layout->addStretch(1);
        window.resize(620, 200);
        window.show();
        if (play) play(shown);
        window.adjustSize();
        window.resize(620, window.sizeHint().height());
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        EXPECT_GT(image.height(), 100) << name.toStdString();
        QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
        image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/settings-") + name + ".png");
    }

    void logicConnects() {
        logicNames(0, {"Kick", "Snare", "", "Bass", "Keys", "Vox", "Pad", "FX"});
        logicNames(1, {"Strings", "Brass"});
        logicLights(MackieSurface::Assignment::plugin);
    }

    void obsConnects() {
        obsServer.version = "29.0.2";
        obsServer.accept();
        obsServer.pump();
    }

    void repeaterConnects() {
        FakeStreamSocket* socket = sockets.lastConnection;
        socket->acceptConnection();
        socket->peerSends("login: ");
        socket->peerSends("password: ");
        socket->peerSends("\r\nGNET> ");
        std::string project = "<Project><Area Name=\"Den\">";
        for (int id = 1; id <= 12; ++id) {
            project += "<Output IntegrationID=\"" + std::to_string(id) + "\"/>";
        }
        project += "<Device IntegrationID=\"40\" Name=\"Entry\">";
        for (int button = 1; button <= 30; ++button) {
            project += "<Component ComponentType=\"BUTTON\" ComponentNumber=\"" +
                       std::to_string(button) + "\"><Button/></Component>";
        }
        project += "</Device></Area></Project>";
        http.respond(0, 200, project);
    }
};

TEST_F(TargetSettingsPictures, Logic) {
    mackie.setExtenderCount(1);
    picture(std::make_unique<DAWSettingsSections>(mackie), "logic-waiting");
    picture(std::make_unique<DAWSettingsSections>(mackie), "logic-connected",
            [&](QWidget&) { logicConnects(); });
}

TEST_F(TargetSettingsPictures, SmartControls) {
    picture(std::make_unique<SmartControlsSection>(*devices, virtualPort), "smart-controls");
    picture(std::make_unique<SmartControlsSection>(*devices, virtualPort), "smart-controls-set-up",
            [](QWidget& section) { click(section, "setUp"); });
}

TEST_F(TargetSettingsPictures, Live) {
    const auto sections = [&] {
        return std::make_unique<LiveSettingsSections>(
            LiveSettingsModel::Services{live, *devices, script, [](const std::string&) {}});
    };
    picture(sections(), "live-waiting", [](QWidget& section) {
        click(section, "scriptButton");  // the app carries no script here: a failure
        click(section, "map");
    });
    bundleScript();
    script.installScript();
    picture(sections(), "live-connected", [&](QWidget&) {
        Json params = Json::array();
        for (const char* name : {"Cutoff", "Res", "Drive", "Env Amt", "Attack", "Decay", "Sustain",
                                 "Release", "Volume", "Pan", "Spread", "Transpose", "Detune",
                                 "Glide", "LFO Rate", "LFO Amt", "Voices", "Retrig"}) {
            params.push_back({{"name", name}});
        }
        liveReports(
            {{"type", "device"}, {"trackName", "Drums"}, {"name", "Simpler"}, {"params", params}});
    });
}

TEST_F(TargetSettingsPictures, OBS) {
    installOBS();
    writeOBSOwnSettings(true, 4456, "from-obs");
    ControlEngine& twister = engine("Twister");
    picture(
        std::make_unique<OBSSettingsSections>(OBSSettingsModel::Services{twister, obs, &workspace}),
        "obs-not-running", [&](QWidget&) { webSockets.last->drop(); });
    writeOBSOwnSettings(false, 4455, "");
    picture(
        std::make_unique<OBSSettingsSections>(OBSSettingsModel::Services{twister, obs, &workspace}),
        "obs-server-off");
    writeOBSOwnSettings(true, 4455, "");
    picture(
        std::make_unique<OBSSettingsSections>(OBSSettingsModel::Services{twister, obs, &workspace}),
        "obs-connected", [&](QWidget&) { obsConnects(); });
}

TEST_F(TargetSettingsPictures, RadioRA2) {
    ControlEngine& twister = engine("Twister");
    picture(std::make_unique<RadioRA2SettingsSections>(
                RadioRA2SettingsModel::Services{twister, radioRA2}),
            "radiora2-not-set-up");
    twister.modifyConfig([](AppConfig& config) { config.network.radioRA2Host = "10.0.0.5"; });
    radioRA2.setSettings({"10.0.0.5", "", ""});
    picture(std::make_unique<RadioRA2SettingsSections>(
                RadioRA2SettingsModel::Services{twister, radioRA2}),
            "radiora2-connected", [&](QWidget&) { repeaterConnects(); });
    picture(std::make_unique<RadioRA2SettingsSections>(
                RadioRA2SettingsModel::Services{twister, radioRA2}),
            "radiora2-catalogue-failed", [&](QWidget&) {
                sockets.lastConnection->acceptConnection();
                http.respond(1, 404);
            });
}

}  // namespace
}  // namespace veldrin::test
