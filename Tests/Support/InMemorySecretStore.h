#pragma once

#include <map>
#include <optional>
#include <string>

#include "VeldrinCore/Platform/SecretStore.h"

namespace veldrin::test {

// Secrets held in memory. Setting `failure` makes every write fail with that error, for tests
// of how callers report a keyring that refuses.
class InMemorySecretStore : public SecretStore {
  public:
    std::optional<std::string> secret(const std::string& account) override {
        auto it = secrets.find(account);
        if (it == secrets.end()) return std::nullopt;
        return it->second;
    }
    std::optional<SecretStoreError> set(const std::string& account,
                                        const std::string& secret) override {
        if (failure) return failure;
        secrets[account] = secret;
        return std::nullopt;
    }
    std::optional<SecretStoreError> remove(const std::string& account) override {
        if (failure) return failure;
        secrets.erase(account);
        return std::nullopt;
    }

    std::map<std::string, std::string> secrets;
    std::optional<SecretStoreError> failure;
};

}  // namespace veldrin::test
