#include "Veldrin/UI/Settings/AppearanceSettingsPane.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Settings/HUDPositionGrid.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"

namespace veldrin::test::appearance_settings_pane_tests {
namespace {

struct AppearanceSettingsPaneTests : ::testing::Test {
    InMemoryStore defaults;
    int applied = 0;
    std::unique_ptr<AppearanceSettingsPane> pane;

    void open() {
        pane = std::make_unique<AppearanceSettingsPane>(defaults, [this] { ++applied; });
        pane->resize(620, 520);
        pane->show();
        QApplication::processEvents();
    }

    template <typename T = QAbstractButton>
    T* find(const char* name) const {
        T* found = pane->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    std::vector<std::string> checked(const char* chooser) const {
        std::vector<std::string> names;
        for (auto* button : find<QWidget>(chooser)->findChildren<QAbstractButton*>()) {
            if (button->isChecked()) names.push_back(button->objectName().toStdString());
        }
        return names;
    }
    QWidget* positionRow() const { return find<QWidget>("positionRow"); }
    double positionOpacity() const {
        return static_cast<QGraphicsOpacityEffect*>(positionRow()->graphicsEffect())->opacity();
    }
    QString caption() const { return find<QLabel>("positionCaption")->text(); }
};

TEST_F(AppearanceSettingsPaneTests, AFreshInstallShowsTheDefaults) {
    open();
    EXPECT_TRUE(find("auto")->isChecked());
    EXPECT_FALSE(find("light")->isChecked());
    EXPECT_EQ(checked("menuBarIconChooser"), std::vector<std::string>{"veldrin"});
    EXPECT_EQ(checked("wheelThemeChooser"), std::vector<std::string>{"fieldKit"});
    EXPECT_TRUE(find<SettingsSwitch>("screenMeters")->isChecked());
    EXPECT_EQ(find<QComboBox>("hudStyle")->currentText(), "On screen");
    EXPECT_EQ(caption(), "Top right");
    EXPECT_TRUE(positionRow()->isEnabled());
    EXPECT_EQ(positionOpacity(), 1.0);
}

TEST_F(AppearanceSettingsPaneTests, StoredTextsOutsideTheChoicesLeaveNothingSelected) {
    defaults.setString("appearance", "Dark");
    defaults.setString("menuBarIconStyle", "comet");
    defaults.setString("wheelTheme", "Neon");
    defaults.setString("hud.position", "corner");
    open();
    for (const char* segment : {"auto", "light", "dark"}) {
        EXPECT_FALSE(find(segment)->isChecked()) << segment;
    }
    EXPECT_TRUE(checked("menuBarIconChooser").empty());
    EXPECT_TRUE(checked("wheelThemeChooser").empty());
    EXPECT_EQ(caption(), "Top right");
}

TEST_F(AppearanceSettingsPaneTests, ClicksWriteTheirValuesAndTheLookIsAppliedAtOnce) {
    open();
    QTest::mouseClick(find("dark"), Qt::LeftButton);
    EXPECT_EQ(defaults.stringValue("appearance"), "dark");
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(find("dark")->isChecked());
    EXPECT_FALSE(find("auto")->isChecked());

    QTest::mouseClick(find("twister"), Qt::LeftButton);
    EXPECT_EQ(defaults.stringValue("menuBarIconStyle"), "twister");
    EXPECT_EQ(checked("menuBarIconChooser"), std::vector<std::string>{"twister"});
    QTest::mouseClick(find("midnight"), Qt::LeftButton);
    EXPECT_EQ(defaults.stringValue("wheelTheme"), "midnight");
    EXPECT_EQ(checked("wheelThemeChooser"), std::vector<std::string>{"midnight"});
    QTest::mouseClick(find<SettingsSwitch>("screenMeters"), Qt::LeftButton);
    EXPECT_EQ(defaults.boolValue("window.screenMeters"), false);

    QTest::mouseClick(find("spot.bottomLeft"), Qt::LeftButton);
    EXPECT_EQ(defaults.stringValue("hud.position"), "bottomLeft");
    EXPECT_EQ(caption(), "Bottom left");
    EXPECT_TRUE(find("spot.bottomLeft")->isChecked());
    EXPECT_FALSE(find("spot.topRight")->isChecked());
    EXPECT_EQ(find("spot.bottomLeft")->toolTip(), "Bottom left");
}

TEST_F(AppearanceSettingsPaneTests, ThePositionRowIsDimmedUnlessTheHUDIsOnScreen) {
    defaults.setString("hud.position", "center");
    open();
    auto* style = find<QComboBox>("hudStyle");
    for (const auto& [index, raw] :
         std::vector<std::pair<int, std::string>>{{0, "off"}, {2, "menuBar"}}) {
        style->setCurrentIndex(index);
        style->activated(index);
        EXPECT_EQ(defaults.stringValue("hud.style"), raw);
        EXPECT_FALSE(positionRow()->isEnabled()) << raw;
        EXPECT_EQ(positionOpacity(), AppearanceSettingsPane::kDisabledOpacity) << raw;
    }
    style->setCurrentIndex(1);
    style->activated(1);
    EXPECT_TRUE(positionRow()->isEnabled());
    EXPECT_EQ(positionOpacity(), 1.0);
    EXPECT_EQ(caption(), "Center");
}

// For a person to look at, in both looks; never compared.
TEST_F(AppearanceSettingsPaneTests, Pictures) {
    defaults.setString("hud.position", "bottomCenter");
    const QPalette before = QApplication::palette();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? AppearanceApplier::darkPalette()
                                      : AppearanceApplier::lightPalette());
        open();
        const QImage image = pane->grab().toImage();
        EXPECT_GT(image.height(), 300);
        image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/appearance-page") +
                   (dark ? "-dark" : "-light") + ".png");
    }
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace veldrin::test::appearance_settings_pane_tests
