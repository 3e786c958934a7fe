#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Platform/LocalFileSystem.h"
#include "TemporaryHome.h"

namespace veldrin::test {
namespace {

TEST(LocalFileSystem, DesktopComesFromTheUserDirsFileElseHomeDesktop) {
    TemporaryHome home;
    LocalFileSystem files;
    EXPECT_EQ(files.desktopFolder(), home.path() + "/Desktop");

    std::filesystem::create_directories(home.path() + "/config");
    std::ofstream(home.path() + "/config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(files.desktopFolder(), home.path() + "/Schreibtisch");
}

TEST(LocalFileSystem, NewFilesNeverReplaceOldOnesOrLeaveTheirFolder) {
    TemporaryHome home;
    LocalFileSystem files;
    auto created = files.createNewTextFile(home.path(), "log.txt");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<TextFile>>(created));
    auto& file = std::get<std::unique_ptr<TextFile>>(created);
    EXPECT_TRUE(file->append("first\n"));
    EXPECT_TRUE(file->append("second\n"));
    file.reset();

    std::ifstream read(home.path() + "/log.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), "first\nsecond\n");

    auto again = files.createNewTextFile(home.path(), "log.txt");
    EXPECT_EQ(std::get<FileSystem::CreateFailure>(again), FileSystem::CreateFailure::alreadyExists);
    auto escaping = files.createNewTextFile(home.path(), "../outside.txt");
    EXPECT_EQ(std::get<FileSystem::CreateFailure>(escaping), FileSystem::CreateFailure::failed);
}

TEST(LocalFileSystem, ListsAndReadsTheAppDataFolder) {
    TemporaryHome home;
    LocalFileSystem files;
    EXPECT_EQ(files.homeFolder(), home.path());
    EXPECT_EQ(files.appDataFolder(), home.path() + "/data/Veldrin");

    const std::string folder = files.appDataFolder() + "/Devices";
    EXPECT_EQ(files.fileNames(folder), std::nullopt);
    std::filesystem::create_directories(folder + "/nested");
    std::ofstream(folder + "/a.json") << "{\"a\": 1}";
    auto names = files.fileNames(folder);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, std::vector<std::string>{"a.json"});  // folders are not files
    EXPECT_EQ(files.readTextFile(folder + "/a.json"), "{\"a\": 1}");
    EXPECT_EQ(files.readTextFile(folder + "/missing.json"), std::nullopt);
    EXPECT_EQ(files.readTextFile(folder + "/nested"), std::nullopt);
}

TEST(LocalFileSystem, ListsEveryEntryAndCreatesFoldersWithTheirParents) {
    TemporaryHome home;
    LocalFileSystem files;
    const std::string folder = files.appDataFolder() + "/Devices";
    EXPECT_EQ(files.entryNames(folder), std::nullopt);
    EXPECT_EQ(files.createFolders(folder), std::nullopt);
    EXPECT_EQ(files.createFolders(folder), std::nullopt) << "an existing folder is fine";
    std::filesystem::create_directories(folder + "/x.json");
    std::ofstream(folder + "/.hidden.json") << "{}";
    auto names = files.entryNames(folder).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.json", "x.json"}));

    std::ofstream(home.path() + "/plain") << "a file";
    EXPECT_NE(files.createFolders(home.path() + "/plain/below"), std::nullopt);
}

TEST(LocalFileSystem, ReplacingAFileIsAtomicAndLeavesNoTemporaryFile) {
    TemporaryHome home;
    LocalFileSystem files;
    const std::string path = home.path() + "/d.json";
    EXPECT_EQ(files.replaceFile(path, "first"), std::nullopt);
    EXPECT_EQ(files.replaceFile(path, "second"), std::nullopt);
    EXPECT_EQ(files.readTextFile(path), "second");
    EXPECT_EQ(files.entryNames(home.path()), std::vector<std::string>{"d.json"});

    // A write into a folder that does not exist fails and leaves nothing behind.
    EXPECT_NE(files.replaceFile(home.path() + "/missing/d.json", "x"), std::nullopt);
    // A target that cannot be replaced (a folder) keeps what was there.
    std::filesystem::create_directories(home.path() + "/taken.json/inside");
    EXPECT_NE(files.replaceFile(home.path() + "/taken.json", "x"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/taken.json/inside"));
    auto names = files.entryNames(home.path()).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"d.json", "taken.json"}));
}

TEST(LocalFileSystem, AWholeNewFileNeverReplacesOneAndLeavesNoTemporaryFile) {
    TemporaryHome home;
    LocalFileSystem files;
    EXPECT_FALSE(files.writeNewFile(home.path(), "report.txt", "first \u00B7 \u2713"));
    EXPECT_EQ(files.readTextFile(home.path() + "/report.txt"), "first \u00B7 \u2713");

    const auto again = files.writeNewFile(home.path(), "report.txt", "second");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->reason, FileSystem::CreateFailure::alreadyExists);
    EXPECT_EQ(files.readTextFile(home.path() + "/report.txt"), "first \u00B7 \u2713");
    EXPECT_EQ(files.entryNames(home.path()), std::vector<std::string>{"report.txt"});

    const auto missing = files.writeNewFile(home.path() + "/missing", "report.txt", "x");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->reason, FileSystem::CreateFailure::failed);
    EXPECT_FALSE(missing->description.empty());
    EXPECT_EQ(files.writeNewFile(home.path(), "../outside.txt", "x")->reason,
              FileSystem::CreateFailure::failed);
}

}  // namespace
}  // namespace veldrin::test
