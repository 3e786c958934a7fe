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

}  // namespace
}  // namespace veldrin::test
