#pragma once

#include <string>

namespace veldrin {

class KeyValueStore;
class SecretStore;

// The login the repeater answers to out of the box, used when the user sets none. It is a
// setting (the user name in the defaults, the password in the secret store) whose default is
// the repeater's factory integration login.
struct RadioRA2FactoryLogin {
    static constexpr const char* kUserKey = "VeldrinCore.radioRA2.factoryUser";
    static constexpr const char* kPasswordAccount = "radioRA2FactoryPassword";
    static constexpr const char* kDefaultUser = "lutron";
    static constexpr const char* kDefaultPassword = "integration";

    std::string user = kDefaultUser;
    std::string password = kDefaultPassword;

    // The stored setting, each part falling back to the factory value when none is stored.
    static RadioRA2FactoryLogin load(const KeyValueStore& defaults, SecretStore& secrets);

    bool operator==(const RadioRA2FactoryLogin&) const = default;
};

}  // namespace veldrin
