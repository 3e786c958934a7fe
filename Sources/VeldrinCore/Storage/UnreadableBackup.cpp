#include "VeldrinCore/Storage/UnreadableBackup.h"

namespace veldrin {

std::string UnreadableBackup::key(const std::string& key, int number) {
    std::string backup = key + std::string(kSuffix);
    if (number > 1) backup += "." + std::to_string(number);
    return backup;
}

std::optional<std::string> UnreadableBackup::keep(KeyValueStore& defaults, const std::string& key,
                                                  const StoreValue& document) {
    for (int number = 1;; ++number) {
        auto backup = UnreadableBackup::key(key, number);
        const auto existing = defaults.value(backup);
        if (!existing) {
            defaults.set(backup, document);
            return backup;
        }
        if (*existing == document) return std::nullopt;
    }
}

}  // namespace veldrin
