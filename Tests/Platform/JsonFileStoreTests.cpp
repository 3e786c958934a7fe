#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Platform/AtomicFile.h"
#include "Platform/JsonFileStore.h"
#include "TemporaryHome.h"

namespace veldrin::test {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

unsigned permissions(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(JsonFileStore, KeepsEveryValueTypeAcrossReopeningInAPrivateFile) {
    TemporaryHome home;
    const std::string path = home.path() + "/config/Veldrin/local.example.Earlier.json";
    {
        JsonFileStore store(path);
        store.setBool("b", true);
        store.setInteger("i", -42);
        store.setDouble("d", 2.0);
        store.setDouble("inf", HUGE_VAL);
        store.setString("s", "Bank 1 · ⌘");
        store.setData("data", {0, 255, 10});
        store.setString("gone", "x");
        store.remove("gone");
        EXPECT_EQ(permissions(path), 0600u);
    }
    JsonFileStore reopened(path);
    EXPECT_EQ(reopened.value("b"), StoreValue{true});
    EXPECT_EQ(reopened.value("i"), StoreValue{std::int64_t{-42}});
    EXPECT_EQ(reopened.value("d"), StoreValue{2.0});  // stays a double, not an integer
    EXPECT_EQ(reopened.value("inf"), StoreValue{HUGE_VAL});
    EXPECT_EQ(reopened.stringValue("s"), "Bank 1 · ⌘");
    EXPECT_EQ(reopened.dataValue("data"), (Bytes{0, 255, 10}));
    EXPECT_FALSE(reopened.contains("gone"));
}

TEST(JsonFileStore, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    TemporaryHome home;
    const std::string path = home.path() + "/file.json";
    ASSERT_TRUE(AtomicFile::write(path, "old contents"));
    EXPECT_FALSE(AtomicFile::write(path, "new contents", [] { return false; }));
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(permissions(path), 0600u);
}

TEST(JsonFileStore, SetsAsideAnUnreadableFileInsteadOfOverwritingIt) {
    TemporaryHome home;
    const std::string path = home.path() + "/config/Veldrin/defaults.json";
    std::filesystem::create_directories(home.path() + "/config/Veldrin");
    std::ofstream(path) << "{ not json";

    JsonFileStore store(path);
    EXPECT_TRUE(store.keys().empty());
    store.setInteger("fresh", 1);
    EXPECT_EQ(readFile(path + ".unreadable-1"), "{ not json");
}

TEST(JsonFileStore, SuitesAreSeparateFilesAndUnsafeNamesNeverLeaveTheFolder) {
    TemporaryHome home;
    const std::string folder = home.path() + "/config/Veldrin";
    JsonFileStore store(folder + "/defaults.json");
    auto suite = store.suite("local.example.Earlier");
    EXPECT_TRUE(suite->keys().empty());  // a suite never written opens empty
    suite->setInteger("x", 1);
    EXPECT_TRUE(std::filesystem::exists(folder + "/local.example.Earlier.json"));
    EXPECT_FALSE(store.contains("x"));

    auto escaped = JsonFileStore::openSuite(folder, "../../escape");
    escaped->setInteger("y", 1);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/escape.json"));
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/config/escape.json"));
}

}  // namespace
}  // namespace veldrin::test
