#include "VeldrinCore/Targets/RadioRA2/RadioRA2FactoryLogin.h"

#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/SecretStore.h"

namespace veldrin {

RadioRA2FactoryLogin RadioRA2FactoryLogin::load(const KeyValueStore& defaults,
                                                SecretStore& secrets) {
    RadioRA2FactoryLogin login;
    if (auto user = defaults.stringValue(kUserKey); user && !user->empty()) login.user = *user;
    if (auto password = secrets.secret(kPasswordAccount); password && !password->empty()) {
        login.password = *password;
    }
    return login;
}

}  // namespace veldrin
