#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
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

// Runs the test's event loop until the store's keyring jobs have ended.
void settle(const KeychainSecretStore& store) {
    QElapsedTimer clock;
    clock.start();
    while (store.pendingJobs() > 0 && clock.elapsed() < 30'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(store.pendingJobs(), 0u) << "keyring jobs still running";
}

bool onPrivateKeyring() {
    const char* flag = std::getenv("VELDRIN_TEST_KEYRING");
    return flag != nullptr && std::string(flag) == "1";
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

// Whichever backend this session offers (the file here; a throwaway keyring under
// scripts/test-keyring.sh), a stored secret reads back and can be removed.
TEST_F(KeychainSecretStoreTest, AutomaticBackendRoundTripsASecret) {
    const std::string account = "veldrin-test-" + std::to_string(::getpid());
    KeychainSecretStore store;
    EXPECT_EQ(store.set(account, "round trip \u00E9"), std::nullopt);
    settle(store);
    ASSERT_TRUE(store.backend().has_value());
    EXPECT_EQ(store.backend(), onPrivateKeyring() ? Backend::keyring : Backend::file);
    if (store.backend() == Backend::file) {
        EXPECT_TRUE(std::filesystem::exists(secretsPath));  // inside the test's own folder
    }
    EXPECT_EQ(store.problem(), std::nullopt);
    EXPECT_EQ(store.secret(account), "round trip \u00E9");

    KeychainSecretStore reopened;
    bool ready = false;
    reopened.prefetch({account}, [&] { ready = true; });
    settle(reopened);
    EXPECT_TRUE(ready);
    EXPECT_EQ(reopened.secret(account), "round trip \u00E9");
    EXPECT_EQ(store.remove(account), std::nullopt);
    EXPECT_EQ(store.secret(account), std::nullopt);
    settle(store);
}

// Calls return at once: the keyring's answers arrive on the caller's own event loop, never
// inside a call, so no timer or notifier of the app fires while one runs.
TEST_F(KeychainSecretStoreTest, CallsNeverRunTheEventLoop) {
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    KeychainSecretStore store;
    bool ready = false;
    store.prefetch({"hueAppKey", "obsPassword"}, [&] { ready = true; });
    store.secret("radioRA2Password");
    store.set("obsPassword", "new");
    store.remove("hueAppKey");
    EXPECT_FALSE(timerFired);
    EXPECT_EQ(store.secret("obsPassword"), "new");  // what was written reads back at once

    settle(store);
    EXPECT_TRUE(ready);
    EXPECT_EQ(store.secret("obsPassword"), "new");
    EXPECT_EQ(store.secret("hueAppKey"), std::nullopt);
    store.remove("obsPassword");
    settle(store);
}

// A keyring that fails or doesn't answer leaves a sentence the user can read.
TEST_F(KeychainSecretStoreTest, AFailingKeyringIsAProblemToRead) {
    if (onPrivateKeyring()) GTEST_SKIP() << "needs a session without a keyring";
    CapturingLogSink log;
    KeychainSecretStore store(Backend::keyring, {}, std::chrono::milliseconds(2000));
    EXPECT_EQ(store.set("obsPassword", "hunter2"), std::nullopt);
    settle(store);
    ASSERT_TRUE(store.problem().has_value());
    EXPECT_EQ(store.problem()->rfind("The keyring didn", 0), 0u) << *store.problem();
    EXPECT_EQ(store.secret("obsPassword"), std::nullopt);  // never stored
    settle(store);
    for (const auto& line : log.messages()) EXPECT_EQ(line.find("hunter2"), std::string::npos);
}

}  // namespace
}  // namespace veldrin::test
