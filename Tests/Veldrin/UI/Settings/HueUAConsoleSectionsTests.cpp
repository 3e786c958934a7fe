#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Support/HueSettingsFixture.h"
#include "Support/NamedWidgets.h"
#include "Support/UAConsoleFixture.h"
#include "Veldrin/UI/Models/Settings/UAImportModel.h"
#include "Veldrin/UI/Settings/HueSettingsSections.h"
#include "Veldrin/UI/Settings/StatusLine.h"
#include "Veldrin/UI/Settings/UAConsoleSettingsSections.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"

namespace veldrin::test::hue_u_a_console_sections_tests {
namespace {

std::string textOf(const QWidget& parent, const char* name) {
    return namedChild<QLabel>(parent, name)->text().toStdString();
}

bool shows(const QWidget& parent, const char* name) {
    return namedChild<QWidget>(parent, name)->isVisible();
}

// Shows `sections` in a window as a page holds them, lets `play` act, and saves the window
// under the build folder: pictures for a person to look at, never compared.
void picture(QWidget& sections, const QString& name, const std::function<void()>& play = {}) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    QWidget* parent = sections.parentWidget();
    layout->addWidget(&sections);
    layout->addStretch(1);
    window.resize(620, 200);
    window.show();
    if (play) play();
    window.adjustSize();
    window.resize(620, window.sizeHint().height());
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    EXPECT_GT(image.height(), 60) << name.toStdString();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/settings-") + name + ".png");
    layout->removeWidget(&sections);
    sections.setParent(parent);
}

class HueSections : public ::testing::Test, protected HueSettingsFixture {
  protected:
    HueSettingsModel::Services services() { return {main(), hue, defaults, devices.get()}; }
};

TEST_F(HueSections, UnpairedThePageSearchesOnceAndConnectsAFoundBridge) {
    HueSettingsSections sections(services());
    EXPECT_TRUE(browser.browsedTypes.empty()) << "nothing before it is shown";
    sections.show();
    EXPECT_EQ(browser.browsedTypes.size(), 1u);
    EXPECT_TRUE(shows(sections, "notConnected"));
    EXPECT_FALSE(namedChild<QPushButton>(sections, "searchAgain")->isEnabled());
    EXPECT_EQ(textOf(sections, "noBridges"), "Searching your network…");
    EXPECT_TRUE(shows(sections, "searching"));

    finishDiscovery(bridge.host);
    EXPECT_FALSE(shows(sections, "noBridges"));
    EXPECT_TRUE(namedChild<QPushButton>(sections, "searchAgain")->isEnabled());
    namedChild<QPushButton>(sections, "connectBridge")->click();

    EXPECT_TRUE(shows(sections, "waitingTitle"));
    EXPECT_EQ(textOf(sections, "waitingTitle"), "Press the link button on “Living Room”");
    EXPECT_EQ(textOf(sections, "waitingDetail"),
              "It's the round button on top of the bridge. Waiting 30 s…");
    EXPECT_FALSE(shows(sections, "manualHost")) << "no discovery or address while waiting";
    auto* pulse = sections.findChild<QVariantAnimation*>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->state(), QAbstractAnimation::Running) << "the symbol pulses";

    namedChild<QPushButton>(sections, "cancelPairing")->click();
    EXPECT_TRUE(shows(sections, "notConnected"));
    EXPECT_FALSE(shows(sections, "pairingFailure"));
    EXPECT_NE(pulse->state(), QAbstractAnimation::Running);
    sections.hide();
    sections.show();
    EXPECT_EQ(browser.browsedTypes.size(), 1u) << "a finished discovery isn't repeated";
}

TEST_F(HueSections, TheAddressFieldKeepsWhatIsTypedAndReturnSkipsTheBlankCheck) {
    HueSettingsSections sections(services());
    sections.show();
    auto* field = namedChild<QLineEdit>(sections, "manualHost");
    auto* connect = namedChild<QPushButton>(sections, "connectAddress");
    EXPECT_EQ(field->placeholderText(), "Bridge IP address");
    EXPECT_FALSE(connect->isEnabled());

    QTest::keyClicks(field, " \t ");
    EXPECT_FALSE(connect->isEnabled());
    const std::size_t requests = hueHttp.count();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(hueHttp.count(), requests) << "the client ignores a blank address";

    field->clear();
    QTest::keyClicks(field, " 10.0.0.9 ");
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_EQ(defaults.stringValue(HueSettingsModel::kManualHostKey), " 10.0.0.9 ");
    connect->click();
    EXPECT_TRUE(asked("https://10.0.0.9/api/0/config"));
}

TEST_F(HueSections, PairedItCountsTheLightsAndDisconnectReturnsToTheSearch) {
    pairBridge();
    HueSettingsSections sections(services());
    sections.show();
    EXPECT_EQ(textOf(sections, "bridgeName"), "Living Room");
    EXPECT_EQ(textOf(sections, "bridgeHost"), "10.0.0.2");
    EXPECT_EQ(textOf(sections, "roomsAndZones"), "3");
    EXPECT_EQ(textOf(sections, "lightCount"), "3");
    EXPECT_FALSE(shows(sections, "resourcesError"));
    EXPECT_FALSE(shows(sections, "manualHost"));
    EXPECT_TRUE(browser.browsedTypes.empty()) << "no discovery while paired";

    namedChild<QPushButton>(sections, "reload")->click();
    EXPECT_TRUE(shows(sections, "loadingResources"));
    answerLoad();
    EXPECT_FALSE(shows(sections, "loadingResources"));

    namedChild<QPushButton>(sections, "disconnect")->click();
    EXPECT_TRUE(shows(sections, "notConnected"));
    EXPECT_FALSE(shows(sections, "roomsAndZones"));
    EXPECT_TRUE(shows(sections, "manualHost"));
    EXPECT_EQ(browser.browsedTypes.size(), 1u) << "the discovery section came into view";
    EXPECT_EQ(main().config().network.hueBridgeHost, "10.0.0.2");
}

TEST_F(HueSections, Pictures) {
    {
        HueSettingsSections sections(services());
        picture(sections, "hue-unpaired", [&] {
            finishDiscovery(bridge.host);
            hue.pair(std::string("10.0.0.77"));
            hueHttp.fail(pending("https://10.0.0.77/api/0/config"), TransportError::Kind::timedOut,
                         "x");
        });
        picture(sections, "hue-waiting", [&] {
            hue.pair(bridge);
            for (int attempt = 0; attempt < 12; ++attempt) refuseForButton();
        });
    }
    hue.cancelPairing();
    pairBridge();
    HueSettingsSections sections(services());
    picture(sections, "hue-paired");
}

constexpr const char* kPreset = "/home/user/Documents/UA Midi Control/default.ua";

std::string twisterPreset(const std::vector<std::tuple<int, int, std::string>>& mappings) {
    Json members = Json::object();
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        const auto& [status, number, path] = mappings[i];
        members["m" + std::to_string(i)] = {
            {"midiMessage",
             {{"type", status},
              {"nr", number},
              {"midiDeviceInfo", {{"name", "Midi Fighter Twister"}}}}},
            {"path", path + "/value"}};
    }
    return Json{{"mappings", members}}.dump();
}

class UAConsoleSections : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    UAConsoleSections() { make(); }

    UAConsoleSettingsModel::Services services() {
        return {engine("Twister"), ua.catalog, imports, &workspace};
    }
    // Knobs 1 to 4 named, number 40 on no knob, and UA Midi Control running.
    void prepareImport() {
        engine("Twister").modifyConfig([](AppConfig& config) {
            for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
                EncoderMapping mapping = config.mapping(slot);
                if (mapping.encoderCC == 40) mapping.encoderCC = 127;
                if (mapping.pushCC == 40) mapping.pushCC = 127;
                if (slot < 4)
                    mapping.name = std::vector<std::string>{"Vox", "Gtr", "Keys", ""}[slot];
                config.setMapping(mapping);
            }
        });
        files.write(kPreset, twisterPreset({{0xB0, 0, "/devices/0/inputs/0/FaderLevelTapered"},
                                            {0xB1, 0, "/devices/0/inputs/0/Mute"},
                                            {0xB0, 1, "/devices/0/inputs/1/Pan"},
                                            {0xB0, 2, "/devices/0/inputs/2/sends/0/GainTapered"},
                                            {0xB1, 3, "/devices/0/auxs/0/Mute"},
                                            {0xB0, 40, "/devices/0/inputs/9/FaderLevelTapered"}}));
        workspace.launch("ua-midi-control", "UA Midi Control");
    }

    UAConsoleFixture ua{
        scheduler,
        defaults,
        {uaChannel("/devices/0/inputs/0", "Vocal Mic", UAChannel::Kind::input),
         uaChannel("/devices/0/inputs/1", "Acoustic Guitar", UAChannel::Kind::input),
         uaChannel("/devices/0/inputs/2", "Keys", UAChannel::Kind::input),
         uaChannel("/devices/0/auxs/0", "Reverb Return", UAChannel::Kind::aux)}};
    UAMidiControlPresets presets{files, UAMidiControlPresets::defaultLocations(files)};
    UAImportModel imports{presets};
};

TEST_F(UAConsoleSections, TheImportRowsButtonAndQuitOffer) {
    prepareImport();
    UAConsoleSettingsSections sections(services());
    sections.show();
    ua.settle();
    EXPECT_EQ(namedChild<StatusLine>(sections, "status")->dot(), StatusDot::green);
    EXPECT_TRUE(namedChild<QPushButton>(sections, "reloadChannels")->isEnabled());

    const auto labels = sections.findChildren<QLabel*>("importLabel");
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[0]->text(), "Bank 1 · Knob 1 · Vox");
    EXPECT_EQ(labels[4]->text(), "MIDI 40 (no knob uses it)");
    auto* button = namedChild<QPushButton>(sections, "importKnobs");
    EXPECT_EQ(button->text(), "Import 5 Knobs");
    EXPECT_FALSE(shows(sections, "imported"));
    EXPECT_FALSE(shows(sections, "quitUAMidiControl")) << "nothing imported yet";

    button->click();
    EXPECT_EQ(textOf(sections, "imported"), "Imported 4 knobs");
    EXPECT_EQ(sections.findChildren<QLabel*>("importLabel").size(), 5);
    namedChild<QPushButton>(sections, "quitUAMidiControl")->click();
    EXPECT_EQ(workspace.actions, std::vector<std::string>{"quit ua-midi-control"});
}

TEST_F(UAConsoleSections, Pictures) {
    {
        UAConsoleSettingsSections sections(services());
        picture(sections, "ua-not-running", [&] { ua.engine.stop(); });
    }
    ua.engine.start();
    prepareImport();
    UAConsoleSettingsSections sections(services());
    picture(sections, "ua-import", [&] {
        ua.settle();
        namedChild<QPushButton>(sections, "importKnobs")->click();
    });
    files.write(kPreset, "{ not json");
    UAConsoleSettingsSections unreadable(services());
    picture(unreadable, "ua-unreadable", [&] { ua.settle(); });
}

}  // namespace
}  // namespace veldrin::test::hue_u_a_console_sections_tests
