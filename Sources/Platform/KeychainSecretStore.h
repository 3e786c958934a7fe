#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Platform/SecretStore.h"

class QObject;

namespace veldrin {

// Secrets in the desktop keyring (the Secret Service, through QtKeychain, service "Veldrin").
// Where no keyring answers (no D-Bus session, no Secret Service) they go to a 0600 JSON file,
// "$XDG_DATA_HOME/Veldrin/secrets.json" (or "~/.local/share/Veldrin/secrets.json"), rewritten
// atomically. The first keyring answer decides the backend and it is kept from then on.
//
// Nothing here waits for the keyring: its reads and writes are jobs on the app's event loop.
// `prefetch` reads the secrets the app needs at start-up; `secret` answers from what has been
// read (an account not read yet is fetched for later and reads as none meanwhile). A write
// changes what `secret` answers at once and reaches the keyring when its job finishes; a
// keyring that refuses or doesn't answer is logged and kept as `problem()`.
class KeychainSecretStore : public SecretStore {
  public:
    enum class Backend { keyring, file };

    // Long enough for the user to answer a keyring's unlock prompt.
    static constexpr std::chrono::milliseconds kKeyringTimeout{120'000};

    // With no `backend` the keyring is tried first. An empty `filePath` means the default.
    explicit KeychainSecretStore(std::optional<Backend> backend = std::nullopt,
                                 std::string filePath = {},
                                 std::chrono::milliseconds timeout = kKeyringTimeout);
    ~KeychainSecretStore() override;
    KeychainSecretStore(const KeychainSecretStore&) = delete;
    KeychainSecretStore& operator=(const KeychainSecretStore&) = delete;

    // "$XDG_DATA_HOME/Veldrin/secrets.json", or "~/.local/share/Veldrin/secrets.json".
    static std::string defaultFilePath();

    // Reads `accounts` ahead; `ready` runs once, when every read has answered or timed out
    // (at once when there is nothing to read from the keyring).
    void prefetch(const std::vector<std::string>& accounts, std::function<void()> ready);

    std::optional<std::string> secret(const std::string& account) override;
    std::optional<SecretStoreError> set(const std::string& account,
                                        const std::string& secret) override;
    std::optional<SecretStoreError> remove(const std::string& account) override;

    // The backend in use, once the first answer has decided it.
    std::optional<Backend> backend() const { return backend_; }
    const std::string& filePath() const { return filePath_; }
    // Keyring jobs not finished yet.
    std::size_t pendingJobs() const { return pendingJobs_; }
    // Why the keyring last failed, as a sentence for the user; none while it works.
    const std::optional<std::string>& problem() const { return problem_; }

  private:
    struct KeyringReply;
    enum class Operation { read, write, remove };

    void startJob(Operation operation, const std::string& account,
                  const std::optional<std::string>& secret, std::function<void()> done = {});
    void handleReply(Operation operation, const std::string& account,
                     const std::optional<std::string>& secret, const KeyringReply& reply);
    void decideBackend(const KeyringReply& reply);
    void useFile(const std::string& reason);
    void reportProblem(std::string sentence);

    std::optional<std::string> fileSecret(const std::string& account);
    std::optional<SecretStoreError> changeFile(const std::string& account,
                                               const std::optional<std::string>& secret);
    std::optional<SecretStoreError> loadFile();
    bool setAsideUnreadableFile() const;

    std::optional<Backend> backend_;
    std::string filePath_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<QObject> context_;  // ends the job connections with the store
    std::map<std::string, std::optional<std::string>> keyringCache_;
    std::set<std::string> readsUnderway_;
    std::size_t pendingJobs_ = 0;
    std::optional<std::string> problem_;
    std::optional<std::map<std::string, std::string>> fileSecrets_;  // loaded on first use
};

template <>
struct EnumTable<KeychainSecretStore::Backend> {
    using Backend = KeychainSecretStore::Backend;
    static constexpr std::array<EnumEntry<Backend>, 2> entries{{
        {Backend::keyring, "keyring", "the keyring"},
        {Backend::file, "file", "a private file"},
    }};
};

}  // namespace veldrin
