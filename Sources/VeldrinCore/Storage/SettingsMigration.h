#pragma once

#include <string_view>

namespace veldrin {

class KeyValueStore;

// Copies the settings of the development build (kept in its own defaults, the suite
// "local.veldrin.Veldrin") once into the app's own defaults, so that a user who worked with a
// development build keeps their controllers, mappings and preferences. Runs at launch before
// any engine reads the defaults.
class SettingsMigration {
  public:
    static constexpr std::string_view developmentIdentifier = "local.veldrin.Veldrin";
    static constexpr std::string_view migratedKey = "Veldrin.migratedFromDevelopmentID";

    // `appIdentifier` is the running app's own identifier. True when the development build's
    // settings were gone through (they held at least one key, whether or not any was copied);
    // false in every other case. Tried at most once per user: the flag is set before anything
    // is read, whatever is found.
    static bool migrateIfNeeded(KeyValueStore& defaults, std::string_view appIdentifier);
};

}  // namespace veldrin
