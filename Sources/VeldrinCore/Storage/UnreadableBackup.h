#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

// Sets a stored document that could not be read aside before anything replaces it: the first
// under its key + ".unreadable-backup", later different ones under ".unreadable-backup.2",
// ".3", … An identical document already kept is not kept twice, since the same unreadable
// document is met again on every start until it is replaced.
struct UnreadableBackup {
    static constexpr std::string_view kSuffix = ".unreadable-backup";

    // The backup key of the `number`-th unreadable document under `key` (1 for the first).
    static std::string key(const std::string& key, int number);

    // Copies `document` to the first free backup key of `key`; gives that key, or none when
    // the same document is kept already.
    static std::optional<std::string> keep(KeyValueStore& defaults, const std::string& key,
                                           const StoreValue& document);
};

}  // namespace veldrin
