#include <gtest/gtest.h>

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

}  // namespace
}  // namespace veldrin::test
