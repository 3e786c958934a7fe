#include "Platform/KeyFileStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QProcess>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Platform/JsonFileStore.h"
#include "Support/CapturingLogSink.h"
#include "Support/InMemorySecretStore.h"
#include "TemporaryHome.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

std::vector<std::string> fileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> pendingFiles(const std::string& folder) {
    auto names = fileNames(folder);
    std::erase_if(names, [](const std::string& name) { return !name.ends_with(".pending"); });
    return names;
}

// A key's file as the store writes it: a header line, then a text value as it is (none: the
// key was removed).
void writeKeyFile(const std::string& path, const std::string& key, std::uint64_t serial,
                  std::optional<std::string> text) {
    Json header = {{"key", key}, {"serial", serial}};
    if (text) header["text"] = text->size();
    std::ofstream(path) << header.dump() << "\n" << text.value_or("");
}

TEST(KeyFileStore, KeepsEveryValueTypeAcrossReopeningInPrivateFiles) {
    TemporaryHome home;
    const std::string folder = home.path() + "/config/Veldrin/defaults";
    {
        auto store = KeyFileStore::openDefaults();
        EXPECT_EQ(store->folder(), folder);
        store->setBool("b", true);
        store->setInteger("i", -42);
        store->setDouble("d", 2.0);
        store->setDouble("inf", HUGE_VAL);
        store->setDouble("nan", std::nan(""));
        store->setString("s", "Bank 1 · ⌘");
        store->setString("raw", "{\"a\":\n\"\xff\"}\n");
        store->setData("data", {0, 255, 10});
        store->setString("gone", "x");
        store->finishWrites();
        store->remove("gone");
    }
    // Closing waited for every write: each key has its file, nothing is left pending.
    EXPECT_EQ(fileNames(folder),
              (std::vector<std::string>{"b.value", "d.value", "data.value", "i.value", "inf.value",
                                        "nan.value", "raw.value", "s.value"}));
    EXPECT_EQ(statOf(folder).st_mode & 0777, 0700u);
    for (const auto& name : fileNames(folder)) {
        EXPECT_EQ(statOf(folder + "/" + name).st_mode & 0777, 0600u) << name;
    }

    auto reopened = KeyFileStore::openDefaults();
    EXPECT_EQ(reopened->value("b"), StoreValue{true});
    EXPECT_EQ(reopened->value("i"), StoreValue{std::int64_t{-42}});
    EXPECT_EQ(reopened->value("d"), StoreValue{2.0});  // stays a double, not an integer
    EXPECT_EQ(reopened->value("inf"), StoreValue{HUGE_VAL});
    EXPECT_TRUE(std::isnan(reopened->doubleValue("nan").value_or(0)));
    EXPECT_EQ(reopened->stringValue("s"), "Bank 1 · ⌘");
    EXPECT_EQ(reopened->stringValue("raw"), "{\"a\":\n\"\xff\"}\n");  // byte for byte
    EXPECT_EQ(reopened->dataValue("data"), (Bytes{0, 255, 10}));
    EXPECT_FALSE(reopened->contains("gone"));
    EXPECT_EQ(reopened->keys().size(), 8u);
}

TEST(KeyFileStore, AChangeRewritesOnlyItsKeysFile) {
    TemporaryHome home;
    auto store = KeyFileStore::openDefaults();
    store->setString("VeldrinCore.config.v1", std::string(100000, 'a'));
    store->setString("VeldrinCore.config.device.Other.v1", "other");
    store->finishWrites();
    const std::string edited = store->filePath("VeldrinCore.config.v1");
    const std::string other = store->filePath("VeldrinCore.config.device.Other.v1");
    const auto otherBefore = statOf(other);
    const auto editedBefore = statOf(edited);

    store->setString("VeldrinCore.config.v1", "edited");
    store->finishWrites();
    EXPECT_EQ(statOf(other).st_ino, otherBefore.st_ino);
    EXPECT_EQ(statOf(other).st_mtim.tv_nsec, otherBefore.st_mtim.tv_nsec);
    EXPECT_NE(statOf(edited).st_ino, editedBefore.st_ino);  // replaced by a rename
    EXPECT_NE(readFile(edited).find("edited"), std::string::npos);
}

// Keys come partly from outside (a device description's short name): whatever their text,
// each gets a file of its own inside the folder and reads back.
TEST(KeyFileStore, KeysOfAnyTextStayInTheFolderAndReadBack) {
    TemporaryHome home;
    const std::vector<std::string> keys = {
        "VeldrinCore.config.device.My/Box ../x.v1",
        "../../escape",
        ".hidden",
        "",
        "%41",
        "A",
        "Ünïcode ⌘",
        std::string(300, 'k'),
        std::string(300, 'k') + "2",
    };
    {
        auto store = KeyFileStore::openDefaults();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            store->setInteger(keys[i], static_cast<std::int64_t>(i));
        }
    }
    const std::string folder = home.path() + "/config/Veldrin/defaults";
    const auto names = fileNames(folder);
    EXPECT_EQ(names.size(), keys.size());
    for (const auto& name : names) {
        EXPECT_LE(name.size(), 220u) << name;
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + name)) << name;
    }
    EXPECT_EQ(fileNames(home.path()), (std::vector<std::string>{"config"}));
    EXPECT_EQ(fileNames(home.path() + "/config/Veldrin"), (std::vector<std::string>{"defaults"}));

    auto reopened = KeyFileStore::openDefaults();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(reopened->integerValue(keys[i]), static_cast<std::int64_t>(i)) << keys[i];
    }
}

// A single defaults file of an earlier version is read once, its keys moved into the folder
// (its values win: the file exists only until they are moved), and kept renamed.
TEST(KeyFileStore, MovesTheDefaultsFileOfEarlierVersionsIntoTheFolder) {
    TemporaryHome home;
    const std::string earlier = home.path() + "/config/Veldrin/defaults.json";
    KeyFileStore::openDefaults()->setInteger("moved before", 1);
    {
        JsonFileStore old(earlier);
        old.setInteger("moved before", 2);
        old.setString("VeldrinCore.config.v1", R"({"mappings":[]})");
        old.setData("data", {1, 2, 3});
        old.setDouble("d", 0.5);
    }
    const std::string contents = readFile(earlier);
    {
        auto store = KeyFileStore::openDefaults();
        EXPECT_EQ(store->integerValue("moved before"), 2);
        EXPECT_EQ(store->stringValue("VeldrinCore.config.v1"), R"({"mappings":[]})");
    }
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_EQ(readFile(earlier + ".migrated"), contents);

    auto reopened = KeyFileStore::openDefaults();
    EXPECT_EQ(reopened->integerValue("moved before"), 2);
    EXPECT_EQ(reopened->stringValue("VeldrinCore.config.v1"), R"({"mappings":[]})");
    EXPECT_EQ(reopened->dataValue("data"), (Bytes{1, 2, 3}));
    EXPECT_EQ(reopened->value("d"), StoreValue{0.5});
}

// What a process that ended before its writes finished left: the newest complete pending
// file of a key wins over an older key file; incomplete and outdated ones are dropped.
TEST(KeyFileStore, TakesTheNewestCompletePendingChangeOfAnEndedProcess) {
    TemporaryHome home;
    const std::string folder = home.path() + "/config/Veldrin/defaults";
    fs::create_directories(folder);
    writeKeyFile(folder + "/a.value", "a", 5, "old");
    writeKeyFile(folder + "/a.value.3.pending", "a", 3, "older");
    writeKeyFile(folder + "/a.value.7.pending", "a", 7, "new");
    std::ofstream(folder + "/a.value.8.pending") << R"({"key":"a","serial":8,"text":5})"
                                                 << "\nne";
    writeKeyFile(folder + "/b.value", "b", 2, "removed later");
    writeKeyFile(folder + "/b.value.9.pending", "b", 9, std::nullopt);
    writeKeyFile(folder + "/c.value", "c", 10, "kept");
    writeKeyFile(folder + "/c.value.6.pending", "c", 6, "outdated");
    writeKeyFile(folder + "/d.value.4.pending", "d", 4, "only pending");
    writeKeyFile(folder + "/e.value.11.pending", "not e", 11, "another key's");

    {
        auto store = KeyFileStore::openDefaults();
        EXPECT_EQ(store->stringValue("a"), "new");
        EXPECT_FALSE(store->contains("b"));
        EXPECT_EQ(store->stringValue("c"), "kept");
        EXPECT_EQ(store->stringValue("d"), "only pending");
        EXPECT_EQ(store->keys(), (std::vector<std::string>{"a", "c", "d"}));
        store->finishWrites();
        EXPECT_EQ(fileNames(folder), (std::vector<std::string>{"a.value", "c.value", "d.value"}));

        // Later changes are numbered after every serial found.
        store->holdWrites();
        store->setString("a", "newer");
        EXPECT_EQ(pendingFiles(folder), (std::vector<std::string>{"a.value.12.pending"}));
    }
    auto reopened = KeyFileStore::openDefaults();
    EXPECT_EQ(reopened->stringValue("a"), "newer");
}

TEST(KeyFileStore, SetsAsideAnUnreadableKeyFile) {
    TemporaryHome home;
    const std::string folder = home.path() + "/config/Veldrin/defaults";
    fs::create_directories(folder);
    std::ofstream(folder + "/x.value") << "{ not json";
    writeKeyFile(folder + "/y.value", "z", 1, "a file named for another key");
    writeKeyFile(folder + "/ok.value", "ok", 1, "fine");

    auto store = KeyFileStore::openDefaults();
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(readFile(folder + "/x.value.unreadable-1"), "{ not json");
    EXPECT_TRUE(fs::exists(folder + "/y.value.unreadable-1"));
}

// A write the writer cannot finish is reported on the store's own thread, and the value
// stays; its pending file is kept for the next start.
TEST(KeyFileStore, AWriteThatCannotFinishIsReported) {
    TemporaryHome home;
    auto store = KeyFileStore::openDefaults();
    const std::string blocked = store->filePath("a");
    fs::create_directories(blocked + "/in the way");
    CapturingLogSink log;
    store->setString("a", "value");
    store->finishWrites();
    const auto messages = log.messages("defaults");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Couldn't rename " + blocked + ".")) << messages[0];
    EXPECT_EQ(store->stringValue("a"), "value");
    EXPECT_EQ(pendingFiles(store->folder()).size(), 1u);
}

// An app killed right after an edit (SIGKILL: nothing of it runs any more) has the edit at
// its next start, whether its writer had finished or had not yet begun.
TEST(KeyFileStore, AnEditSurvivesTheAppBeingKilledRightAfterIt) {
    for (const char* mode : {"running", "held"}) {
        SCOPED_TRACE(mode);
        TemporaryHome home;
        const std::string name = std::string("Edited before the kill, ") + mode;
        QProcess app;
        app.start(VELDRIN_CONFIG_EDIT_HELPER, {QString::fromStdString(name), mode});
        ASSERT_TRUE(app.waitForStarted());
        while (!app.canReadLine()) ASSERT_TRUE(app.waitForReadyRead(30000));
        EXPECT_EQ(app.readLine().trimmed(), "edited");
        app.kill();
        ASSERT_TRUE(app.waitForFinished(30000));
        EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);
        const std::string folder = home.path() + "/config/Veldrin/defaults";
        if (std::string(mode) == "held") {
            EXPECT_FALSE(pendingFiles(folder).empty());
        }

        auto defaults = KeyFileStore::openDefaults();
        InMemorySecretStore secrets;
        const AppConfig config = ConfigurationStorage(*defaults, secrets)
                                     .load(std::string(AppConfig::twisterDefaultsKey));
        EXPECT_EQ(config.mapping(7).name, name);
    }
}

}  // namespace
}  // namespace veldrin::test
