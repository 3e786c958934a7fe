#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "Support/CapturingLogSink.h"
#include "Support/NamedWidgets.h"
#include "Support/SettingsSectionsFixture.h"
#include "Veldrin/UI/Settings/DAWSettingsSections.h"
#include "Veldrin/UI/Settings/LiveSettingsSections.h"
#include "Veldrin/UI/Settings/OBSSettingsSections.h"
#include "Veldrin/UI/Settings/RadioRA2SettingsSections.h"
#include "Veldrin/UI/Settings/SmartControlsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"

namespace veldrin::test {
namespace {

std::string labelText(const QWidget& parent, const char* name) {
    return namedChild<QLabel>(parent, name)->text().toStdString();
}

// Whether the row holding `name` is shown in the (shown) section.
bool rowShown(const QWidget& parent, const char* name) {
    return namedChild<QWidget>(parent, name)->isVisible();
}

class TargetSettingsSections : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    TargetSettingsSections() { make(); }

    // Everything the configuration store holds, as text.
    std::string storedText() const {
        std::string text;
        for (const auto& key : defaults.keys()) {
            if (auto document = defaults.documentValue(key)) text += *document + "\n";
        }
        return text;
    }
    bool logged(const std::string& text) const {
        for (const auto& record : logs.records()) {
            if (record.message.find(text) != std::string::npos) return true;
        }
        return false;
    }

    CapturingLogSink logs;
};

TEST_F(TargetSettingsSections, TheLogicPageStartsTheEmulationAndShowsItsRowsOnlyOnline) {
    DAWSettingsSections sections(mackie);
    sections.show();
    EXPECT_TRUE(mackie.isStarted());
    EXPECT_EQ(namedChild<StatusLine>(sections, "status")->text(), "Waiting for the DAW");
    EXPECT_FALSE(namedChild<QToolButton>(sections, "track chevron.left.2")->isEnabled());
    EXPECT_FALSE(rowShown(sections, "vpots"));
    EXPECT_FALSE(rowShown(sections, "trackNames"));
    EXPECT_TRUE(namedChild<QLabel>(sections, "extenderStep")->isHidden());
    EXPECT_FALSE(namedChild<QToolButton>(sections, "fewerExtenders")->isEnabled());

    namedChild<QToolButton>(sections, "moreExtenders")->click();
    EXPECT_EQ(*mackie.extenderCount(), 1);
    EXPECT_EQ(labelText(sections, "extenders"), "1 (16 tracks)");
    EXPECT_NE(labelText(sections, "extenderStep").find("the ports Veldrin MCU XT 1 ("),
              std::string::npos);

    logicNames(0, {"Kick"});
    EXPECT_EQ(namedChild<StatusLine>(sections, "status")->dot(), StatusDot::orange);
    EXPECT_TRUE(namedChild<QToolButton>(sections, "track chevron.left.2")->isEnabled());
    EXPECT_TRUE(rowShown(sections, "vpots"));
    EXPECT_EQ(namedChild<QComboBox>(sections, "vpots")->currentText(), "Pan");
    EXPECT_TRUE(labelText(sections, "trackNames").starts_with("1 Kick   2 —   3 —"));
}

TEST_F(TargetSettingsSections, SmartControlsAreSetUpFromTheChosenKnob) {
    SmartControlsSection section(*devices, virtualPort);
    section.show();
    auto* start = namedChild<QComboBox>(section, "startingAt");
    start->setCurrentIndex(11);
    start->activated(11);
    EXPECT_EQ(namedChild<QPushButton>(section, "setUp")->text(), "Set Up 5 Knobs");
    EXPECT_FALSE(rowShown(section, "done"));
    namedChild<QPushButton>(section, "setUp")->click();
    EXPECT_TRUE(rowShown(section, "done"));
    EXPECT_EQ(labelText(section, "done"),
              "Midi Fighter Twister: Knob 12 to Knob 16 are Smart 1–5. Now let the DAW learn them "
              "(below).");

    auto* controller = namedChild<QComboBox>(section, "controller");
    controller->activated(1);
    EXPECT_FALSE(rowShown(section, "done"));
    EXPECT_EQ(namedChild<QComboBox>(section, "bank")->count(), 2);
    controller->activated(2);
    EXPECT_FALSE(rowShown(section, "bank")) << "a single bank";
}

TEST_F(TargetSettingsSections, TheLivePageUsesTheLinkWhileShown) {
    std::vector<std::string> revealed;
    auto sections = std::make_unique<LiveSettingsSections>(LiveSettingsModel::Services{
        live, *devices, script, [&](const std::string& path) { revealed.push_back(path); }});
    EXPECT_EQ(live.users(), 0);
    sections->show();
    EXPECT_EQ(live.users(), 1);
    sections->hide();
    EXPECT_EQ(live.users(), 0);
    sections->show();
    EXPECT_EQ(labelText(*sections, "script"), "Not installed");

    namedChild<QPushButton>(*sections, "scriptButton")->click();
    EXPECT_TRUE(rowShown(*sections, "error"));
    bundleScript();
    namedChild<QPushButton>(*sections, "scriptButton")->click();
    EXPECT_FALSE(rowShown(*sections, "error"));
    EXPECT_EQ(namedChild<QPushButton>(*sections, "scriptButton")->text(), "Show");

    liveReports({{"type", "device"},
                 {"trackName", "Drums"},
                 {"name", "Simpler"},
                 {"params", {{{"name", "Cutoff"}}, {{"name", "Res"}}}}});
    EXPECT_EQ(labelText(*sections, "selected"), "Drums · Simpler");
    EXPECT_EQ(labelText(*sections, "parameters"), "1 Cutoff   2 Res");

    namedChild<QPushButton>(*sections, "map")->click();
    EXPECT_EQ(live.users(), 2);
    sections.reset();  // going away while shown
    EXPECT_EQ(live.users(), 1) << "the mapping's user stays";
}

TEST_F(TargetSettingsSections, OBSFieldsWriteAsTypedAndAPortOutOfRangeIsNotTaken) {
    ControlEngine& twister = engine("Twister");
    OBSSettingsSections sections({twister, obs, &workspace});
    sections.show();
    EXPECT_EQ(obs.users(), 1);
    auto* port = namedChild<QLineEdit>(sections, "port");
    EXPECT_EQ(port->placeholderText(), "4455");

    QTest::keyClicks(port, "70000");
    EXPECT_EQ(twister.config().network.obsPort, 7000);
    EXPECT_EQ(port->text(), "7000") << "the fifth digit is refused";
    port->selectAll();
    QTest::keyClick(port, Qt::Key_Backspace);
    EXPECT_EQ(twister.config().network.obsPort, 0);
    EXPECT_EQ(port->text(), "");

    QTest::keyClicks(namedChild<QLineEdit>(sections, "host"), "studio ");
    EXPECT_EQ(twister.config().network.obsHost, "studio ");

    sections.hide();
    sections.show();
    sections.hide();
    EXPECT_EQ(obs.users(), 0);
}

TEST_F(TargetSettingsSections, TypedPasswordsReachOnlyTheSecretStore) {
    ControlEngine& twister = engine("Twister");
    OBSSettingsSections obsSections({twister, obs, &workspace});
    RadioRA2SettingsSections ra2Sections({twister, radioRA2});
    obsSections.show();
    ra2Sections.show();
    QTest::keyClicks(namedChild<QLineEdit>(obsSections, "password"), "obs-s3cret");
    QTest::keyClicks(namedChild<QLineEdit>(ra2Sections, "password"), "ra2-s3cret");
    scheduler.advance(5);  // the engine's save

    EXPECT_EQ(twister.config().network.obsPassword, "obs-s3cret");
    EXPECT_EQ(twister.config().network.radioRA2Password, "ra2-s3cret");
    ASSERT_FALSE(storedText().empty());
    for (const char* secret : {"obs-s3cret", "ra2-s3cret"}) {
        EXPECT_EQ(storedText().find(secret), std::string::npos) << secret;
        EXPECT_FALSE(logged(secret)) << secret;
        // Typing writes every prefix: none of them is in clear either.
        EXPECT_EQ(storedText().find(std::string(secret).substr(0, 5)), std::string::npos);
    }
    bool kept = false;
    for (const auto& [account, value] : secrets.secrets) kept = kept || value == "obs-s3cret";
    EXPECT_TRUE(kept);
}

TEST_F(TargetSettingsSections, RadioRA2ReconnectWaitsForAnAddress) {
    ControlEngine& twister = engine("Twister");
    RadioRA2SettingsSections sections({twister, radioRA2});
    sections.show();
    EXPECT_EQ(radioRA2.users(), 1);
    EXPECT_EQ(namedChild<StatusLine>(sections, "status")->text(), "No repeater address");
    EXPECT_FALSE(namedChild<QPushButton>(sections, "reconnect")->isEnabled());
    EXPECT_EQ(namedChild<QLineEdit>(sections, "user")->placeholderText(), "lutron");
    QTest::keyClicks(namedChild<QLineEdit>(sections, "host"), "10.0.0.5");
    EXPECT_EQ(twister.config().network.radioRA2Host, "10.0.0.5");
    EXPECT_TRUE(namedChild<QPushButton>(sections, "reconnect")->isEnabled());
    EXPECT_FALSE(rowShown(sections, "devices"));
    sections.hide();
    EXPECT_EQ(radioRA2.users(), 0);
}

}  // namespace
}  // namespace veldrin::test
