#include "Veldrin/UI/Displays/CheatSheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Support/EngineFixture.h"

namespace veldrin::test::cheat_sheet_tests {
namespace {

// What a poppler tool prints for `pdf`; none when the tool is missing.
std::optional<std::string> poppler(const QString& tool, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(20000)) return std::nullopt;
    return process.readAllStandardOutput().toStdString();
}

int mode(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

// Two banks in use: "Mix" with a named knob and a Shift layer, and "Lights" with one knob.
struct CheatSheetTests : ::testing::Test, EngineFixture {
    CheatSheetTests() {
        AppConfig config;
        config.mappings[0].kind = TargetKind::systemVolume;
        config.mappings[0].name = "Speakers";
        config.shiftMappings[0].kind = TargetKind::spotifyVolume;
        config.shiftMappings[0].name = "Spotify Level";
        config.mappings[static_cast<std::size_t>(AppConfig::slot(1, 5))].kind =
            TargetKind::hueLight;
        config.mappings[static_cast<std::size_t>(AppConfig::slot(1, 5))].name = "Desk Lamp";
        config.bankNames = {"Mix", "Lights", "", ""};
        make(config);
        EXPECT_TRUE(scratch.isValid());
    }
    std::string folder() const { return scratch.filePath("Veldrin").toStdString(); }
    std::string expectedPath() const {
        return folder() + "/Veldrin – " + engine->layout().deviceName + ".pdf";
    }
    QTemporaryDir scratch;
};

TEST_F(CheatSheetTests, APDFPageOfA4LandscapePerBankInUseInAPrivateFolder) {
    const auto path = CheatSheet::makePDF(*engine, folder());
    ASSERT_EQ(path, expectedPath());
    EXPECT_EQ(mode(folder()), 0700);
    EXPECT_EQ(mode(*path), 0600);

    const auto info = poppler("pdfinfo", {QString::fromStdString(*path)});
    if (!info) GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_NE(info->find("Pages:           2"), std::string::npos) << *info;
    EXPECT_NE(info->find("842 x 595 pts (A4)"), std::string::npos) << *info;
    const auto text = poppler("pdftotext", {"-layout", QString::fromStdString(*path), "-"});
    ASSERT_TRUE(text);
    for (const char* expected : {"Mix", "Speakers", "Spotify Level", "With Shift", "Lights",
                                 "Desk Lamp", "Midi Fighter Twister"}) {
        EXPECT_NE(text->find(expected), std::string::npos) << expected << " in\n" << *text;
    }
    // A page for a person to look at; never compared.
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    poppler("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile",
                         QString::fromStdString(*path), VELDRIN_UI_SNAPSHOT_DIR "/cheat-sheet"});
}

// Another local user may plant a link under the name the sheet will take: the sheet replaces
// the link and never writes through it.
TEST_F(CheatSheetTests, ALinkPlantedUnderTheNameIsReplacedNotFollowed) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder())));
    const QString victim = scratch.filePath("victim.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    ASSERT_EQ(::symlink(victim.toStdString().c_str(), expectedPath().c_str()), 0);

    const auto path = CheatSheet::makePDF(*engine, folder());
    ASSERT_EQ(path, expectedPath());
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    struct stat info {};
    ASSERT_EQ(::lstat(path->c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(CheatSheetTests, AFolderThatIsALinkOrNotAFolderMakesNoSheet) {
    const QString elsewhere = scratch.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::symlink(elsewhere.toStdString().c_str(), folder().c_str()), 0);
    EXPECT_EQ(CheatSheet::makePDF(*engine, folder()), std::nullopt);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    const std::string file = scratch.filePath("plain").toStdString();
    QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
    EXPECT_EQ(CheatSheet::makePDF(*engine, file), std::nullopt);
}

TEST_F(CheatSheetTests, AnOpenFolderIsMadePrivateAndTheRuntimeFolderIsTheDefault) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder())));
    ::chmod(folder().c_str(), 0777);
    ASSERT_TRUE(CheatSheet::makePDF(*engine, folder()));
    EXPECT_EQ(mode(folder()), 0700);

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", scratch.filePath("run").toUtf8());
    const auto path = CheatSheet::makePDF(*engine);
    if (runtime.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, scratch.filePath("run/Veldrin").toStdString() + "/Veldrin – " +
                         engine->layout().deviceName + ".pdf");
}

}  // namespace
}  // namespace veldrin::test::cheat_sheet_tests
