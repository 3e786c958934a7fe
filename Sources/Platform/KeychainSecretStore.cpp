#include "Platform/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/AtomicFile.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

namespace {

const QString kService = QStringLiteral("Veldrin");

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

KeychainSecretStore::KeychainSecretStore(std::optional<Backend> backend, std::string filePath,
                                         std::chrono::milliseconds timeout)
    : backend_(backend),
      filePath_(filePath.empty() ? defaultFilePath() : std::move(filePath)),
      timeout_(timeout),
      context_(std::make_unique<QObject>()) {}

KeychainSecretStore::~KeychainSecretStore() = default;

std::string KeychainSecretStore::defaultFilePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/Veldrin/secrets.json";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/Veldrin/secrets.json";
}

void KeychainSecretStore::prefetch(const std::vector<std::string>& accounts,
                                   std::function<void()> ready) {
    if (!backend_ && QCoreApplication::instance() == nullptr) {
        useFile("no Qt application is running");  // QtKeychain needs Qt's event loop
    }
    std::vector<std::string> toRead;
    if (backend_ != Backend::file) {
        for (const auto& account : accounts) {
            if (!account.empty() && !keyringCache_.contains(account)) toRead.push_back(account);
        }
    }
    if (toRead.empty()) {
        if (ready) ready();
        return;
    }
    auto remaining = std::make_shared<std::size_t>(toRead.size());
    auto shared = std::make_shared<std::function<void()>>(std::move(ready));
    for (const auto& account : toRead) {
        readsUnderway_.insert(account);
        startJob(Operation::read, account, std::nullopt, [remaining, shared] {
            if (--*remaining == 0 && *shared) (*shared)();
        });
    }
}

std::optional<std::string> KeychainSecretStore::secret(const std::string& account) {
    if (account.empty()) return std::nullopt;
    if (!backend_ && QCoreApplication::instance() == nullptr) {
        useFile("no Qt application is running");
    }
    if (backend_ == Backend::file) return fileSecret(account);
    if (auto cached = keyringCache_.find(account); cached != keyringCache_.end()) {
        return cached->second;
    }
    // Not read yet: fetched for later, none for now.
    if (readsUnderway_.insert(account).second) startJob(Operation::read, account, std::nullopt);
    if (backend_ == Backend::file) return fileSecret(account);  // decided while starting
    return std::nullopt;
}

std::optional<SecretStoreError> KeychainSecretStore::set(const std::string& account,
                                                         const std::string& secret) {
    if (account.empty() || !isValidText(account)) {
        return SecretStoreError{"A secret needs an account name in UTF-8 text."};
    }
    if (!isValidText(secret)) return SecretStoreError{"The secret isn't valid UTF-8 text."};
    if (!backend_ && QCoreApplication::instance() == nullptr) {
        useFile("no Qt application is running");
    }
    if (backend_ == Backend::file) return changeFile(account, secret);
    keyringCache_[account] = secret;
    startJob(Operation::write, account, secret);
    return std::nullopt;
}

std::optional<SecretStoreError> KeychainSecretStore::remove(const std::string& account) {
    if (account.empty()) return std::nullopt;
    if (!backend_ && QCoreApplication::instance() == nullptr) {
        useFile("no Qt application is running");
    }
    if (backend_ == Backend::file) return changeFile(account, std::nullopt);
    keyringCache_[account] = std::nullopt;
    startJob(Operation::remove, account, std::nullopt);
    return std::nullopt;
}

void KeychainSecretStore::startJob(Operation operation, const std::string& account,
                                   const std::optional<std::string>& secret,
                                   std::function<void()> done) {
    QKeychain::Job* job = nullptr;
    switch (operation) {
        case Operation::read:
            job = new QKeychain::ReadPasswordJob(kService);
            break;
        case Operation::write: {
            auto* write = new QKeychain::WritePasswordJob(kService);
            write->setTextData(QString::fromStdString(secret.value_or("")));
            job = write;
            break;
        }
        case Operation::remove:
            job = new QKeychain::DeletePasswordJob(kService);
            break;
    }
    // The job deletes itself once finished, so one that outlives its timeout (or the store)
    // is neither leaked nor deleted while it runs.
    job->setAutoDelete(true);
    job->setKey(QString::fromStdString(account));
    ++pendingJobs_;

    // One ending per job: its answer or its timeout, whichever comes first.
    auto ended = std::make_shared<bool>(false);
    auto finish = [this, ended, operation, account, secret,
                   done = std::move(done)](const KeyringReply& reply) {
        if (*ended) return;
        *ended = true;
        --pendingJobs_;
        handleReply(operation, account, secret, reply);
        if (done) done();
    };
    QObject::connect(job, &QKeychain::Job::finished, context_.get(),
                     [finish](QKeychain::Job* finished) {
                         KeyringReply reply;
                         reply.answered = true;
                         reply.error = finished->error();
                         reply.errorText = finished->errorString().toStdString();
                         auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished);
                         if (read != nullptr && finished->error() == QKeychain::NoError) {
                             reply.secret = read->textData().toStdString();
                         }
                         finish(reply);
                     });
    QTimer::singleShot(timeout_, context_.get(), [finish] {
        KeyringReply silent;
        silent.errorText = "the keyring didn't answer";
        finish(silent);
    });
    job->start();
}

void KeychainSecretStore::handleReply(Operation operation, const std::string& account,
                                      const std::optional<std::string>& secret,
                                      const KeyringReply& reply) {
    if (operation == Operation::read) readsUnderway_.erase(account);
    if (!backend_) decideBackend(reply);
    if (backend_ == Backend::file) {
        // The keyring turned out to be missing: a write goes to the file instead.
        if (operation != Operation::read) {
            if (auto error = changeFile(account, secret)) reportProblem(error->message);
        }
        return;
    }
    const bool succeeded =
        reply.answered &&
        (reply.error == QKeychain::NoError ||
         (reply.error == QKeychain::EntryNotFound && operation != Operation::write));
    if (succeeded) {
        problem_.reset();
        // A read never replaces what a later write already put in place.
        if (operation == Operation::read && !keyringCache_.contains(account)) {
            keyringCache_[account] = reply.secret;
        }
        return;
    }
    if (operation != Operation::read) keyringCache_.erase(account);  // unknown now
    const std::string what = operation == Operation::read    ? "read"
                             : operation == Operation::write ? "store"
                                                             : "remove";
    secretsLog().error("Couldn't {} the secret {} in the keyring ({})", publicText(what),
                       publicText(account), publicText(reply.errorText));
    reportProblem(reply.answered
                      ? "The keyring didn't " + what + " a secret: " + reply.errorText + "."
                      : "The keyring didn't answer; unlock it, or check that a keyring service "
                        "runs in this session.");
}

void KeychainSecretStore::decideBackend(const KeyringReply& reply) {
    if (!reply.answered) return;  // a silent keyring decides nothing
    if (meansNoKeyring(reply.error)) {
        useFile(reply.errorText);
        return;
    }
    backend_ = Backend::keyring;
    secretsLog().info("Secrets are kept in {}", publicText(std::string(label(Backend::keyring))));
}

void KeychainSecretStore::useFile(const std::string& reason) {
    backend_ = Backend::file;
    secretsLog().notice("No keyring answered ({}); secrets are kept in {}", publicText(reason),
                        publicText(filePath_));
}

void KeychainSecretStore::reportProblem(std::string sentence) {
    problem_ = std::move(sentence);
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
    if (!AtomicFile::write(filePath_, document.dump(2))) {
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
    const Json document = parseJson(contents.str());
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
