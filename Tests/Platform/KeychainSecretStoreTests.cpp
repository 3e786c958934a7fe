#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Platform/KeychainSecretStore.h"
#include "Support/CapturingLogSink.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::test {
namespace {

using Backend = KeychainSecretStore::Backend;

// Sets an environment variable for the life of the object and restores the old value.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

unsigned permissions(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

class KeychainSecretStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    std::string root = folder.path().toStdString();
    ScopedEnvironment home{"HOME", root + "/home"};
    ScopedEnvironment dataHome{"XDG_DATA_HOME", root + "/data"};
    std::string secretsPath = root + "/data/Veldrin/secrets.json";
};

TEST_F(KeychainSecretStoreTest, FileBackendStoresSecretsPrivatelyAcrossReopening) {
    CapturingLogSink log;
    {
        KeychainSecretStore store(Backend::file);
        EXPECT_EQ(store.filePath(), secretsPath);
        EXPECT_EQ(store.secret("obsPassword"), std::nullopt);
        EXPECT_EQ(store.set("obsPassword", "hunter2 \u00E9"), std::nullopt);
        EXPECT_EQ(store.set("hueAppKey", "first-key"), std::nullopt);
        EXPECT_EQ(store.set("hueAppKey", "second-key"), std::nullopt);
        EXPECT_EQ(store.set("radioRA2Password", "lutron-pass"), std::nullopt);
        EXPECT_EQ(store.remove("radioRA2Password"), std::nullopt);
        EXPECT_EQ(store.remove("neverStored"), std::nullopt);
        EXPECT_EQ(store.secret("hueAppKey"), "second-key");
        EXPECT_EQ(store.backend(), Backend::file);
    }
    EXPECT_EQ(permissions(secretsPath), 0600u);
    EXPECT_EQ(permissions(root + "/data/Veldrin"), 0700u);
    EXPECT_EQ(Json::parse(readFile(secretsPath)),
              (Json{{"hueAppKey", "second-key"}, {"obsPassword", "hunter2 \u00E9"}}));

    KeychainSecretStore reopened(Backend::file);
    EXPECT_EQ(reopened.secret("obsPassword"), "hunter2 \u00E9");
    EXPECT_EQ(reopened.secret("hueAppKey"), "second-key");
    EXPECT_EQ(reopened.secret("radioRA2Password"), std::nullopt);
    for (const auto& line : log.messages()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("second-key"), std::string::npos) << line;
    }
}

TEST_F(KeychainSecretStoreTest, DefaultFileFollowsXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string path;
    };
    const std::vector<Case> cases = {
        {root + "/data", root + "/data/Veldrin/secrets.json"},
        {std::nullopt, root + "/home/.local/share/Veldrin/secrets.json"},
        {"", root + "/home/.local/share/Veldrin/secrets.json"},
        {"relative/data", root + "/home/.local/share/Veldrin/secrets.json"},  // not absolute
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(KeychainSecretStore::defaultFilePath(), c.path) << c.xdgDataHome.value_or("-");
    }
}

TEST_F(KeychainSecretStoreTest, UnreadableFileIsSetAsideInsteadOfOverwritten) {
    std::filesystem::create_directories(root + "/data/Veldrin");
    std::ofstream(secretsPath) << "{ not json";

    KeychainSecretStore store(Backend::file);
    EXPECT_EQ(store.secret("obsPassword"), std::nullopt);
    EXPECT_EQ(store.set("obsPassword", "new"), std::nullopt);

    EXPECT_EQ(readFile(secretsPath + ".unreadable-1"), "{ not json");
    EXPECT_EQ(KeychainSecretStore(Backend::file).secret("obsPassword"), "new");
}

TEST_F(KeychainSecretStoreTest, RefusedWritesAreReportedAndChangeNothing) {
    CapturingLogSink log;
    std::ofstream(root + "/notAFolder") << "a file where the folder should be";
    KeychainSecretStore blocked(Backend::file, root + "/notAFolder/secrets.json");
    const auto failure = blocked.set("obsPassword", "hunter2");
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->message.find("Couldn't write the secrets file"), std::string::npos);
    EXPECT_EQ(blocked.secret("obsPassword"), std::nullopt);

    KeychainSecretStore store(Backend::file);
    EXPECT_EQ(store.set("obsPassword", "kept"), std::nullopt);
    EXPECT_TRUE(store.set("obsPassword", "bad \xFF bytes").has_value());
    EXPECT_TRUE(store.set("", "secret").has_value());
    EXPECT_EQ(store.secret("obsPassword"), "kept");

    ASSERT_FALSE(log.messages().empty());
    for (const auto& line : log.messages()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

// Whichever backend this machine offers, a stored secret reads back and can be removed.
TEST_F(KeychainSecretStoreTest, AutomaticBackendRoundTripsASecret) {
    const std::string account = "veldrin-test-" + std::to_string(::getpid());
    KeychainSecretStore store;
    EXPECT_EQ(store.set(account, "round trip \u00E9"), std::nullopt);
    ASSERT_TRUE(store.backend().has_value());
    if (store.backend() == Backend::file) {
        EXPECT_TRUE(std::filesystem::exists(secretsPath));  // inside the test's own folder
    }
    EXPECT_EQ(store.secret(account), "round trip \u00E9");
    EXPECT_EQ(KeychainSecretStore().secret(account), "round trip \u00E9");
    EXPECT_EQ(store.remove(account), std::nullopt);
    EXPECT_EQ(store.secret(account), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test
