// A stored controller configuration as the user defaults hold it: loading never crashes, gives
// a configuration that keeps its invariants, loses no stored secret when it is saved again,
// and saving then loading gives the same configuration.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

using namespace veldrin;

namespace {

const std::string kKey = "VeldrinCore.config.v1";

void checkInvariants(const AppConfig& config) {
    FUZZ_CHECK(config.bankNames.size() == 4);
    FUZZ_CHECK(config.knobSensitivity >= 0.1 && config.knobSensitivity <= 10.0);
    FUZZ_CHECK(config.wheelSensitivity >= 0.1 && config.wheelSensitivity <= 10.0);
    for (int slot = 0; slot < 512; ++slot) FUZZ_CHECK(config.mapping(slot).id == slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    secrets.secrets[ConfigurationStorage::secretAccount(kKey, "hueAppKey")] = "stored-hue-key";
    defaults.setString(kKey, std::string(reinterpret_cast<const char*>(data), size));
    ConfigurationStorage storage(defaults, secrets);

    const AppConfig loaded = storage.load(kKey);
    checkInvariants(loaded);
    // A secret is never lost: a stored one comes back unless the document held one in clear.
    FUZZ_CHECK(!loaded.network.hueAppKey.empty());

    storage.save(loaded, kKey);
    FUZZ_CHECK(secrets.secret(ConfigurationStorage::secretAccount(kKey, "hueAppKey")) ==
               loaded.network.hueAppKey);
    FUZZ_CHECK(storage.load(kKey) == loaded);
    return 0;
}
