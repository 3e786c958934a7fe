#include "Platform/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/JsonFileStore.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

namespace {

const QString kService = QStringLiteral("Veldrin");

// Long enough for the user to answer a keyring's unlock prompt.
constexpr auto kKeyringTimeout = std::chrono::seconds(120);

const Logger& secretsLog() {
    static const Logger logger("Veldrin", "secrets");
    return logger;
}

bool isValidText(const std::string& text) {
    return text::repairedUtf8(text) == text;
}

// The errors QtKeychain gives when no keyring service answers at all (as opposed to one
// that answers and refuses, which must not send secrets to the file).
bool meansNoKeyring(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

}  // namespace

struct KeychainSecretStore::KeyringReply {
    bool answered = false;  // false: no answer within the timeout
    QKeychain::Error error = QKeychain::OtherError;
    std::string errorText;
    std::optional<std::string> secret;  // what a successful read found
};

KeychainSecretStore::KeychainSecretStore(std::optional<Backend> backend, std::string filePath)
    : backend_(backend), filePath_(filePath.empty() ? defaultFilePath() : std::move(filePath)) {}

std::string KeychainSecretStore::defaultFilePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/Veldrin/secrets.json";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/Veldrin/secrets.json";
}

std::optional<std::string> KeychainSecretStore::secret(const std::string& account) {
    if (account.empty()) return std::nullopt;
    if (backend_ == Backend::file) return fileSecret(account);
    if (backend_ == Backend::keyring) {
        if (auto cached = keyringCache_.find(account); cached != keyringCache_.end()) {
            return cached->second;
        }
    }
    const KeyringReply reply = runKeyring(Operation::read, account);
    if (!backend_ && !decideBackend(reply)) return fileSecret(account);
    if (reply.answered && reply.error == QKeychain::NoError) {
        keyringCache_[account] = reply.secret;
        return reply.secret;
    }
    if (reply.answered && reply.error == QKeychain::EntryNotFound) {
        keyringCache_[account] = std::nullopt;
        return std::nullopt;
    }
    secretsLog().error("Couldn't read the secret {} from the keyring ({})", publicText(account),
                       publicText(reply.errorText));
    return std::nullopt;
}

std::optional<SecretStoreError> KeychainSecretStore::set(const std::string& account,
                                                         const std::string& secret) {
    if (account.empty() || !isValidText(account)) {
        return SecretStoreError{"A secret needs an account name in UTF-8 text."};
    }
    if (!isValidText(secret)) return SecretStoreError{"The secret isn't valid UTF-8 text."};
    if (backend_ == Backend::file) return changeFile(account, secret);

    const KeyringReply reply = runKeyring(Operation::write, account, secret);
    if (!backend_ && !decideBackend(reply)) return changeFile(account, secret);
    if (reply.answered && reply.error == QKeychain::NoError) {
        keyringCache_[account] = secret;
        return std::nullopt;
    }
    keyringCache_.erase(account);  // unknown now: read it again next time
    secretsLog().error("Couldn't store the secret {} in the keyring ({})", publicText(account),
                       publicText(reply.errorText));
    return SecretStoreError{"The keyring didn't store the secret: " + reply.errorText};
}

std::optional<SecretStoreError> KeychainSecretStore::remove(const std::string& account) {
    if (account.empty()) return std::nullopt;
    if (backend_ == Backend::file) return changeFile(account, std::nullopt);

    const KeyringReply reply = runKeyring(Operation::remove, account);
    if (!backend_ && !decideBackend(reply)) return changeFile(account, std::nullopt);
    if (reply.answered &&
        (reply.error == QKeychain::NoError || reply.error == QKeychain::EntryNotFound)) {
        keyringCache_[account] = std::nullopt;
        return std::nullopt;
    }
    keyringCache_.erase(account);
    secretsLog().error("Couldn't remove the secret {} from the keyring ({})", publicText(account),
                       publicText(reply.errorText));
    return SecretStoreError{"The keyring didn't remove the secret: " + reply.errorText};
}

KeychainSecretStore::KeyringReply KeychainSecretStore::runKeyring(Operation operation,
                                                                  const std::string& account,
                                                                  const std::string& secret) {
    KeyringReply reply;
    if (QCoreApplication::instance() == nullptr) {  // QtKeychain needs Qt's event loop
        reply.answered = true;
        reply.error = QKeychain::NoBackendAvailable;
        reply.errorText = "no Qt application is running";
        return reply;
    }
    QKeychain::Job* job = nullptr;
    switch (operation) {
        case Operation::read:
            job = new QKeychain::ReadPasswordJob(kService);
            break;
        case Operation::write: {
            auto* write = new QKeychain::WritePasswordJob(kService);
            write->setTextData(QString::fromStdString(secret));
            job = write;
            break;
        }
        case Operation::remove:
            job = new QKeychain::DeletePasswordJob(kService);
            break;
    }
    // The job deletes itself once finished, so one that outlives a timed-out wait is not leaked
    // and not deleted while it runs.
    job->setAutoDelete(true);
    job->setKey(QString::fromStdString(account));

    bool finished = false;
    QEventLoop loop;  // the connections below end with it
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        reply.answered = true;
        reply.error = done->error();
        reply.errorText = done->errorString().toStdString();
        auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done);
        if (read != nullptr && done->error() == QKeychain::NoError) {
            reply.secret = read->textData().toStdString();
        }
        loop.quit();
    });
    QTimer::singleShot(kKeyringTimeout, &loop, &QEventLoop::quit);
    job->start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);  // it may finish inside start()
    if (!finished) reply.errorText = "the keyring didn't answer";
    return reply;
}

bool KeychainSecretStore::decideBackend(const KeyringReply& reply) {
    if (!reply.answered) return true;  // a silent keyring decides nothing; this call fails
    if (meansNoKeyring(reply.error)) {
        backend_ = Backend::file;
        secretsLog().notice("No keyring answered ({}); secrets are kept in {}",
                            publicText(reply.errorText), publicText(filePath_));
        return false;
    }
    backend_ = Backend::keyring;
    secretsLog().info("Secrets are kept in {}", publicText(std::string(label(Backend::keyring))));
    return true;
}

std::optional<std::string> KeychainSecretStore::fileSecret(const std::string& account) {
    if (auto error = loadFile()) {
        secretsLog().error("{}", publicText(error->message));
        return std::nullopt;
    }
    auto it = fileSecrets_->find(account);
    if (it == fileSecrets_->end()) return std::nullopt;
    return it->second;
}

std::optional<SecretStoreError> KeychainSecretStore::changeFile(
    const std::string& account, const std::optional<std::string>& secret) {
    if (auto error = loadFile()) return error;
    auto& secrets = *fileSecrets_;
    const auto before = secrets;
    if (secret) {
        secrets[account] = *secret;
    } else if (secrets.erase(account) == 0) {
        return std::nullopt;  // nothing stored: nothing to write
    }
    Json document = Json::object();
    for (const auto& [name, value] : secrets) document[name] = value;
    if (!JsonFileStore::writeFileAtomically(filePath_, document.dump(2))) {
        const std::string reason = std::strerror(errno);
        secrets = before;
        secretsLog().error("Couldn't write the secrets file {} ({})", publicText(filePath_),
                           publicText(reason));
        return SecretStoreError{"Couldn't write the secrets file " + filePath_ + " (" + reason +
                                ")."};
    }
    return std::nullopt;
}

std::optional<SecretStoreError> KeychainSecretStore::loadFile() {
    if (fileSecrets_) return std::nullopt;
    std::error_code error;
    const bool exists = std::filesystem::exists(filePath_, error);
    if (error) {
        return SecretStoreError{"Couldn't reach the secrets file " + filePath_ + " (" +
                                error.message() + ")."};
    }
    if (!exists) {
        fileSecrets_.emplace();
        return std::nullopt;
    }
    std::ifstream file(filePath_, std::ios::binary);
    std::stringstream contents;
    if (file) contents << file.rdbuf();
    if (!file) {
        // Not readable now: refuse writes rather than replace secrets that may be there.
        return SecretStoreError{"Couldn't read the secrets file " + filePath_ + "."};
    }
    const Json document = Json::parse(contents.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        if (!setAsideUnreadableFile()) {
            return SecretStoreError{"The secrets file " + filePath_ +
                                    " is unreadable and couldn't be moved aside."};
        }
        fileSecrets_.emplace();
        return std::nullopt;
    }
    fileSecrets_.emplace();
    for (const auto& [account, value] : document.items()) {
        if (value.is_string()) (*fileSecrets_)[account] = value.get<std::string>();
    }
    return std::nullopt;
}

bool KeychainSecretStore::setAsideUnreadableFile() const {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = filePath_ + ".unreadable-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) continue;
        std::filesystem::rename(filePath_, aside, error);
        if (error) return false;
        secretsLog().error("The secrets file was unreadable and was moved to {}",
                           publicText(aside));
        return true;
    }
    return false;
}

}  // namespace veldrin
