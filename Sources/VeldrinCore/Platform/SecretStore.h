#pragma once

#include <optional>
#include <string>

namespace veldrin {

// Why a secret couldn't be stored or removed, as a sentence for the user.
struct SecretStoreError {
    std::string message;

    bool operator==(const SecretStoreError&) const = default;
};

// Passwords, keys and tokens ("hueAppKey", "obsPassword", "radioRA2Password", ...) kept apart
// from the defaults, under an account name. Calls complete before they return; failures are
// values, never exceptions. Implementations never write a secret into a log line.
class SecretStore {
  public:
    virtual ~SecretStore() = default;

    // The secret stored under `account`; none when nothing is stored or the store can't be
    // read.
    virtual std::optional<std::string> secret(const std::string& account) = 0;

    // Stores `secret` (UTF-8) under `account`, replacing an earlier one. No value on success.
    virtual std::optional<SecretStoreError> set(const std::string& account,
                                                const std::string& secret) = 0;

    // Forgets the secret under `account`; removing one that isn't stored succeeds.
    virtual std::optional<SecretStoreError> remove(const std::string& account) = 0;
};

}  // namespace veldrin
