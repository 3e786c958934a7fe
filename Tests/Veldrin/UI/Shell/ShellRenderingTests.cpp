#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeDesktopColorScheme.h"
#include "Veldrin/UI/Common/TwisterSwatchRenderer.h"
#include "Veldrin/UI/Dashboard/CurrentDevice.h"
#include "Veldrin/UI/Shell/AboutDialog.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "Veldrin/UI/Shell/TrayIconRenderer.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

constexpr double kScale = 8;  // 144 × 144 pixels for the 18-point icon

// Whether the icon has paint at a point given in y-down points of the 18 × 18 image.
bool inked(const QImage& image, double x, double y) {
    return qAlpha(image.pixel(qRound(x * kScale), qRound(y * kScale))) > 128;
}

QImage icon(MenuBarIconStyle style, bool connected = true) {
    return TrayIconRenderer::render(MenuBarIcon::drawing(connected, style), Qt::black, kScale);
}

// Pictures for a person to look at; written under the build folder, never compared.
void snapshot(const QImage& image, const QString& name) {
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

TEST(TrayIconRenderer, TheStarsTipPointsUp) {
    const QImage star = icon(MenuBarIconStyle::star);
    // The tip (y-up 17.0) is near the top edge; between the two lower points (inner corner at
    // y-up 5.1) the bottom centre stays empty.
    EXPECT_TRUE(inked(star, 9, 2.0)) << "the tip";
    EXPECT_FALSE(inked(star, 9, 14.5)) << "between the lower points";
    EXPECT_TRUE(inked(star, 4.9, 15.2)) << "the lower left point";
}

TEST(TrayIconRenderer, TheRingIsOpenAtTheBottomWithTheDotUpperRight) {
    const QImage image = icon(MenuBarIconStyle::veldrin);
    EXPECT_TRUE(inked(image, 9, 9 - 7.2)) << "top of the ring";
    EXPECT_TRUE(inked(image, 9 - 7.2, 9)) << "left of the ring";
    EXPECT_FALSE(inked(image, 9, 9 + 7.2)) << "the gap at the bottom";
    // Beyond the ring's stroke along 45°: the dot sits upper right, nothing upper left.
    EXPECT_TRUE(inked(image, 9 + 6.15, 9 - 6.15));
    EXPECT_FALSE(inked(image, 9 - 6.15, 9 - 6.15));
}

TEST(TrayIconRenderer, ADisconnectedIconDimsItsRingAndOutlinesItsStar) {
    const QImage image = icon(MenuBarIconStyle::veldrin, false);
    const int ringAlpha = qAlpha(image.pixel(qRound(1.8 * kScale), qRound(9 * kScale)));
    EXPECT_NEAR(ringAlpha, qRound(0.55 * 255), 8);
    EXPECT_FALSE(inked(image, 9, 9)) << "the star's middle is empty";

    const QImage twister = icon(MenuBarIconStyle::twister, false);
    EXPECT_NEAR(qAlpha(twister.pixel(qRound(2 * kScale), qRound(9 * kScale))), 128, 8);
    const QImage badge = icon(MenuBarIconStyle::badge, true);
    EXPECT_FALSE(inked(badge, 9, 9.3)) << "the star is cut out of the disc";
    EXPECT_TRUE(inked(badge, 9, 16)) << "the disc around it";
}

TEST(TrayIconRenderer, TheIconIsAMaskInTheGivenColourWithEveryStyleSaved) {
    const QColor text(200, 30, 40);
    const auto drawing = MenuBarIcon::drawing(true, MenuBarIconStyle::star);
    const QIcon trayIcon = TrayIconRenderer::icon(drawing, text);
    EXPECT_TRUE(trayIcon.isMask());
    const QImage image = TrayIconRenderer::render(drawing, text, kScale);
    const QColor middle = image.pixelColor(qRound(9 * kScale), qRound(9.4 * kScale));
    EXPECT_EQ(middle.rgb(), text.rgb());

    for (const auto& entry : EnumTable<MenuBarIconStyle>::entries) {
        for (bool connected : {true, false}) {
            snapshot(icon(entry.value, connected),
                     QStringLiteral("tray-%1-%2")
                         .arg(QString::fromUtf8(entry.raw.data(),
                                                static_cast<qsizetype>(entry.raw.size())))
                         .arg(connected ? "connected" : "disconnected"));
        }
    }
}

TEST(TwisterSwatchRenderer, NoneIsARingOffABlackDiscAndAValueItsColour) {
    const QColor outline(128, 128, 128);
    const QImage none = TwisterSwatchRenderer::render(std::nullopt, 12, outline, 8);
    EXPECT_EQ(qAlpha(none.pixel(48, 48)), 0);
    EXPECT_GT(qAlpha(none.pixel(48, 8)), 128) << "the ring";

    const QImage off = TwisterSwatchRenderer::render(0, 12, outline, 8);
    EXPECT_EQ(off.pixelColor(48, 48).rgb(), QColor(Qt::black).rgb());

    const QImage yellow = TwisterSwatchRenderer::render(64, 12, outline, 8);
    const QColor middle = yellow.pixelColor(48, 48);
    EXPECT_GT(middle.redF(), 0.9);
    EXPECT_GT(middle.greenF(), 0.9);
    EXPECT_LT(middle.blueF(), 0.3);
    EXPECT_EQ(TwisterSwatchRenderer::render(127, 12, outline, 8),
              TwisterSwatchRenderer::render(126, 12, outline, 8));
}

TEST(TwisterSwatchRenderer, TheColourMenuListsNoneOffAndTheNamedColoursWithTheCurrentTicked) {
    QMenu menu;
    std::vector<std::optional<int>> chosen;
    TwisterSwatchRenderer::addColorItems(
        menu, 64, [&](std::optional<int> value) { chosen.push_back(value); });
    const auto actions = menu.actions();
    ASSERT_EQ(actions.size(), 17);
    EXPECT_EQ(actions[0]->text(), "None");
    EXPECT_EQ(actions[1]->text(), "Off");
    EXPECT_EQ(actions[2]->text(), "Blue");
    EXPECT_EQ(actions[16]->text(), "Violet");
    for (QAction* action : actions) {
        EXPECT_EQ(action->isChecked(), action->text() == "Yellow") << action->text().toStdString();
    }
    actions[0]->trigger();
    actions[1]->trigger();
    actions[8]->trigger();  // Yellow
    EXPECT_EQ(chosen, (std::vector<std::optional<int>>{std::nullopt, 0, 64}));

    menu.adjustSize();
    snapshot(menu.grab().toImage(), "color-menu");
}

TEST(AppearanceApplier, AutomaticFollowsTheDesktopAndAChoiceForcesItsLook) {
    test::FakeDesktopColorScheme desktop;
    AppearanceApplier applier(desktop);
    const QColor darkWindow = AppearanceApplier::darkPalette().color(QPalette::Window);

    applier.apply(AppAppearance::automatic);
    EXPECT_FALSE(applier.isDark());
    desktop.become(true);
    EXPECT_TRUE(applier.isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), darkWindow);

    applier.apply(AppAppearance::light);
    EXPECT_FALSE(applier.isDark());
    desktop.become(true);
    EXPECT_FALSE(applier.isDark());

    desktop.become(false);
    applier.apply(AppAppearance::dark);
    EXPECT_TRUE(applier.isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), darkWindow);
    applier.apply(AppAppearance::light);
}

TEST(AboutDialog, CreditsShowAcknowledgementsOnlyWithTheFile) {
    const QPalette palette = AppearanceApplier::lightPalette();
    const QString without = AboutDialog::creditsHTML(std::nullopt, palette);
    EXPECT_TRUE(without.contains(QStringLiteral("  \u00B7  ")));
    EXPECT_TRUE(without.contains("https://veldrin.example/guide.html"));
    EXPECT_FALSE(without.contains("Acknowledgements"));
    const QString with =
        AboutDialog::creditsHTML("/usr/share/veldrin/Acknowledgements.txt", palette);
    EXPECT_TRUE(with.contains("file:///usr/share/veldrin/Acknowledgements.txt"));

    AboutDialog dialog("/usr/share/veldrin/Acknowledgements.txt");
    dialog.adjustSize();
    snapshot(dialog.grab().toImage(), "about");
}

TEST(CurrentDevice, MakesItsContentAnewForEachCurrentEngine) {
    test::DeviceManagerFixture fixture;
    auto& devices = fixture.make();
    std::vector<std::string> madeFor;
    CurrentDevice host(devices, [&](ControlEngine& engine) {
        madeFor.push_back(engine.layout().shortName);
        return new QLabel(QString::fromStdString(engine.layout().shortName));
    });
    QPointer<QWidget> first = host.content();
    ASSERT_TRUE(first);

    devices.setCurrent(fixture.engine("KK"));
    EXPECT_FALSE(first) << "the old content is gone";
    ASSERT_TRUE(host.content());
    EXPECT_EQ(static_cast<QLabel*>(host.content())->text(), "KK");
    EXPECT_EQ(madeFor, (std::vector<std::string>{"Twister", "KK"}));
}

}  // namespace
}  // namespace veldrin
