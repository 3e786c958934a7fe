#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/SecretStore.h"
#include "VeldrinCore/Storage/ConfigurationEncoder.h"
#include "VeldrinCore/Storage/UnreadableBackup.h"

namespace veldrin {

// Saves and loads controllers' configurations in the user defaults, one JSON document (text)
// per configuration key. The connection secrets are kept in the secret store instead, under
// accounts of that configuration key ("<key>/obsPassword"); the stored document holds them as
// empty texts. Secrets stored before they were kept per configuration (under the bare account
// name, shared by every key) are still read for any key that has none of its own.
class ConfigurationStorage {
  public:
    static constexpr std::string_view kBackupSuffix = UnreadableBackup::kSuffix;
    static constexpr std::string_view kEarlierProductSuite = "local.spinlatch.Spinlatch";
    static constexpr std::string_view kEarlierProductKey = "Spinlatch.config.v1";

    ConfigurationStorage(KeyValueStore& defaults, SecretStore& secrets)
        : defaults_(defaults), secrets_(secrets) {}

    // Stores `config` under `key`, replacing what was there, and its secrets in the secret
    // store under that key's accounts; other keys' secrets are never touched. A failure is
    // logged (never with a secret) and leaves the stored document as it was.
    void save(const AppConfig& config, const std::string& key);
    // The same, encoding with `encoder`, which encodes again only the mappings that changed
    // since the configuration it encoded last.
    void save(const AppConfig& config, const std::string& key, ConfigurationEncoder& encoder);

    // The configuration stored under `key`, its secrets filled from the secret store. With
    // nothing under the main Twister key, the earlier product's configuration is read. An
    // unreadable document is set aside under a backup key (the first under `key` +
    // ".unreadable-backup", later different ones under ".unreadable-backup.2", ".3", …) and
    // the defaults are returned, with the key's stored secrets (so the next save keeps them).
    // Secrets still found in clear in a stored document are moved
    // into the secret store and emptied in that document.
    AppConfig load(const std::string& key);

    // The backup key of the `number`-th unreadable document (1 for the first).
    static std::string backupKey(const std::string& key, int number);

    // The secret store's account of one secret of the configuration under `key`.
    static std::string secretAccount(const std::string& key, std::string_view account);

  private:
    void backUpUnreadable(const std::string& key, const StoreValue& document);
    // Puts the secrets found in a stored document into the secret store and, in a document
    // of our own, empties them; true when `document` was changed.
    bool moveSecretsOut(const AppConfig& config, Json& document, const std::string& key,
                        bool isOwnDocument);
    AppConfig defaultsWithSecrets(const std::string& key);
    void fillSecrets(NetworkSettings& settings, const std::string& key);
    // The secret `key` loads for `account`: its own, else the one shared by every key before
    // secrets were kept per configuration.
    std::optional<std::string> storedSecret(const std::string& key, std::string_view account);
    // Writes the secrets that differ from the stored ones; failures are logged.
    void storeSecrets(const NetworkSettings& settings, const std::string& key);

    KeyValueStore& defaults_;
    SecretStore& secrets_;
};

}  // namespace veldrin
