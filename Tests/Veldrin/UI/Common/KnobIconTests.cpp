#include "Veldrin/UI/Common/KnobIcon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

#include "Support/FakeWorkspace.h"
#include "Veldrin/UI/Common/DesktopIconTheme.h"
#include "Veldrin/UI/Common/MutedIconImage.h"
#include "Veldrin/UI/Common/ThemeIconAvailability.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/MutedIcon.h"

namespace veldrin {
namespace {

// A picture file of one colour, wider than high, as an application's icon.
QString writeIcon(const QTemporaryDir& folder, const QString& name, const QColor& color) {
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = folder.filePath(name + ".png");
    EXPECT_TRUE(image.save(path));
    return path;
}

QImage drawn(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(KnobIcon, AnAppIconIsTheWorkspacesIconFillingItsSquareAndKeptPerIconAndSize) {
    QTemporaryDir folder;
    test::FakeWorkspace workspace;
    workspace.names["org.example.Red.desktop"] = "Red";
    workspace.icons["org.example.Red.desktop"] = writeIcon(folder, "red", Qt::red).toStdString();
    const std::string icon = "app:org.example.Red.desktop";

    const QIcon small = KnobIcon::appImage(&workspace, icon, 16);
    ASSERT_FALSE(small.isNull());
    const QImage image = drawn(small, 16);
    // The wide picture fills the whole square, corners included.
    for (const QPoint at : {QPoint(1, 1), QPoint(8, 8), QPoint(14, 14)}) {
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    }

    // Drawn once per icon and size: a changed picture shows only at a size not asked before.
    workspace.icons["org.example.Red.desktop"] = writeIcon(folder, "blue", Qt::blue).toStdString();
    EXPECT_EQ(drawn(KnobIcon::appImage(&workspace, icon, 16), 16).pixelColor(8, 8),
              QColor(Qt::red));
    EXPECT_EQ(drawn(KnobIcon::appImage(&workspace, icon, 32), 32).pixelColor(16, 16),
              QColor(Qt::blue));

    // Symbols have no application icon; the text of a symbol is the symbol.
    EXPECT_TRUE(KnobIcon::appImage(&workspace, "music.note", 16).isNull());
    EXPECT_FALSE(KnobIcon::text(&workspace, "music.note", 16, Qt::black).isNull());
    EXPECT_EQ(drawn(KnobIcon::text(&workspace, icon, 16, Qt::black), 16).pixelColor(8, 8),
              QColor(Qt::red));
}

TEST(KnobIcon, AMissingAppShowsANoteAndIsAskedForAgain) {
    QTemporaryDir folder;
    test::FakeWorkspace workspace;
    const std::string icon = "app:org.example.Later.desktop";
    EXPECT_TRUE(KnobIcon::appImage(&workspace, icon, 16).isNull());
    EXPECT_TRUE(KnobIcon::appImage(nullptr, icon, 16).isNull());
    const QImage note = drawn(KnobIcon::text(&workspace, icon, 16, Qt::black), 16);
    EXPECT_EQ(note, drawn(KnobIcon::text(&workspace, "music.note", 16, Qt::black), 16));

    workspace.names["org.example.Later.desktop"] = "Later";
    workspace.icons["org.example.Later.desktop"] =
        writeIcon(folder, "green", Qt::green).toStdString();
    EXPECT_EQ(drawn(KnobIcon::appImage(&workspace, icon, 16), 16).pixelColor(8, 8),
              QColor(Qt::green));
}

TEST(KnobIcon, TheKindsDefaultAppIconsFindTheirDesktopEntries) {
    QTemporaryDir folder;
    test::FakeWorkspace workspace;
    for (const char* entry : {"spotify.desktop", "music.desktop", "com.obsproject.Studio.desktop",
                              "ableton-live.desktop"}) {
        workspace.names[entry] = entry;
        workspace.icons[entry] = writeIcon(folder, entry, Qt::magenta).toStdString();
    }
    for (const char* icon : {"app:com.spotify.client", "app:com.apple.Music",
                             "app:com.obsproject.obs-studio", "app:com.ableton.live"}) {
        EXPECT_EQ(drawn(KnobIcon::appImage(&workspace, icon, 20), 20).pixelColor(10, 10),
                  QColor(Qt::magenta))
            << icon;
    }
}

// The symbols the muted variant is tried with; the app draws "lock.fill" itself.
struct OnlyDrawnSymbols : IconAvailability {
    bool hasSymbol(std::string_view symbol) const override { return symbol == "lock.fill"; }
    bool hasApp(std::string_view) const override { return false; }
};

TEST(MutedIconImage, ASymbolWithoutASlashedFormIsCutThroughFromTheUpperLeft) {
    OnlyDrawnSymbols system;
    MutedIcon muted(system);
    constexpr double kPoints = 40;  // large enough to measure the gap
    const QIcon icon = MutedIconImage::image(muted, "lock.fill", kPoints, Qt::black);
    ASSERT_FALSE(icon.isNull());
    const int side = MutedIconImage::side(kPoints);
    EXPECT_EQ(side, 50);
    const QImage image = drawn(icon, side);
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/muted-lock.png"));

    // The line runs from (0.08, 0.04) to (0.92, 0.96) of the square; its middle is at the
    // centre, inside the lock's body. Across it: the black line (half width 2), the cleared
    // gap (half width 4.8), then the body again.
    const QPointF centre(25, 25);
    const QPointF along = QPointF(0.84, 0.92) / std::hypot(0.84, 0.92);
    const QPointF across(-along.y(), along.x());  // towards the lower left, into the body
    const auto alpha = [&](double distance) {
        const QPointF at = centre + across * distance;
        return image
            .pixelColor(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())))
            .alpha();
    };
    EXPECT_GT(alpha(0), 200) << "the line";
    EXPECT_LT(alpha(3.4), 30) << "the gap";
    EXPECT_GT(alpha(8), 200) << "the body beyond the gap";

    // An application's icon has no muted variant; nor has a symbol the system lacks.
    EXPECT_TRUE(MutedIconImage::image(muted, "app:com.spotify.client", 10.5, Qt::black).isNull());
    EXPECT_TRUE(MutedIconImage::image(muted, "no.such.symbol", 10.5, Qt::black).isNull());
    EXPECT_EQ(MutedIconImage::side(10.5), 13);
}

// A desktop session tells Qt its icon theme; a plain window manager doesn't. These run with
// XDG_CURRENT_DESKTOP unset (ctest's IconsWithoutADesktop entries).
TEST(IconsWithoutADesktop, TheMenuOffersTheCatalogAndSpeakersHaveASlashedSymbol) {
    ThemeIconAvailability system;
    EXPECT_FALSE(QIcon::themeName().isEmpty());
    EXPECT_NE(QIcon::themeName(), "hicolor");
    KnobIcons catalog(system);
    std::size_t symbols = 0;
    for (const auto& group : catalog.groups()) symbols += group.symbols.size();
    EXPECT_GE(catalog.groups().size(), 5u);
    EXPECT_GT(symbols, 40u);
    EXPECT_TRUE(system.hasSymbol("speaker.wave.2.fill"));
    MutedIcon muted(system);
    EXPECT_EQ(muted.slashedName("speaker.wave.2.fill"), "speaker.slash.fill");

    // A theme set back to none (as a desktop without one leaves it) is put back.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QString());
    DesktopIconTheme::ensure();
    EXPECT_EQ(QIcon::themeName(), theme);
}

TEST(IconsWithoutADesktop, AnInstalledThemeIsChosenLeavingOutCursorAndGenericThemes) {
    QTemporaryDir folder;
    const auto theme = [&](const QString& name, bool hasIcons) {
        QDir(folder.path()).mkpath(name);
        QFile index(folder.filePath(name + "/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=" + name.toUtf8() + "\n");
        if (hasIcons) index.write("Directories=16x16/apps,scalable/apps\n");
    };
    EXPECT_EQ(DesktopIconTheme::chooseTheme({folder.path()}), QString());
    theme("hicolor", true);
    theme("default", false);  // a cursor theme
    EXPECT_EQ(DesktopIconTheme::chooseTheme({folder.path()}), QString());
    theme("Fancy", true);
    EXPECT_EQ(DesktopIconTheme::chooseTheme({"/nonexistent", folder.path()}), "Fancy");
    theme("breeze", true);
    EXPECT_EQ(DesktopIconTheme::chooseTheme({folder.path()}), "breeze");
}

}  // namespace
}  // namespace veldrin
