#include "VeldrinCore/Storage/SettingsMigration.h"

#include <string>

#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

bool SettingsMigration::migrateIfNeeded(KeyValueStore& defaults, std::string_view appIdentifier) {
    // The development build never copies into itself.
    if (appIdentifier == developmentIdentifier) return false;
    const std::string flag(migratedKey);
    if (defaults.boolValue(flag).value_or(false)) return false;
    defaults.setBool(flag, true);

    // An app that is already set up keeps its own configuration.
    if (defaults.contains(std::string(AppConfig::twisterDefaultsKey))) return false;

    const auto development = defaults.suite(std::string(developmentIdentifier));
    if (!development) return false;
    const auto keys = development->keys();
    for (const auto& key : keys) {
        if (defaults.contains(key)) continue;
        if (auto value = development->value(key)) defaults.set(key, std::move(*value));
    }
    return !keys.empty();
}

}  // namespace veldrin
