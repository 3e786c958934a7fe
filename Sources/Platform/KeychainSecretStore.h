#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Platform/SecretStore.h"

namespace veldrin {

// Secrets in the desktop keyring (the Secret Service, through QtKeychain, service "Veldrin").
// Where no keyring answers (no D-Bus session, no Secret Service) they go to a 0600 JSON file,
// "$XDG_DATA_HOME/Veldrin/secrets.json" (or "~/.local/share/Veldrin/secrets.json"), rewritten
// atomically. The first call decides the backend and it is kept from then on. Keyring calls
// wait in a local event loop, so they complete before returning; read secrets are cached.
class KeychainSecretStore : public SecretStore {
  public:
    enum class Backend { keyring, file };

    // With no `backend` the keyring is tried first. An empty `filePath` means the default.
    explicit KeychainSecretStore(std::optional<Backend> backend = std::nullopt,
                                 std::string filePath = {});

    // "$XDG_DATA_HOME/Veldrin/secrets.json", or "~/.local/share/Veldrin/secrets.json".
    static std::string defaultFilePath();

    std::optional<std::string> secret(const std::string& account) override;
    std::optional<SecretStoreError> set(const std::string& account,
                                        const std::string& secret) override;
    std::optional<SecretStoreError> remove(const std::string& account) override;

    // The backend in use, once the first call has decided it.
    std::optional<Backend> backend() const { return backend_; }
    const std::string& filePath() const { return filePath_; }

  private:
    struct KeyringReply;
    enum class Operation { read, write, remove };

    KeyringReply runKeyring(Operation operation, const std::string& account,
                            const std::string& secret = {});
    bool decideBackend(const KeyringReply& reply);

    std::optional<std::string> fileSecret(const std::string& account);
    std::optional<SecretStoreError> changeFile(const std::string& account,
                                               const std::optional<std::string>& secret);
    std::optional<SecretStoreError> loadFile();
    bool setAsideUnreadableFile() const;

    std::optional<Backend> backend_;
    std::string filePath_;
    std::map<std::string, std::optional<std::string>> keyringCache_;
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
