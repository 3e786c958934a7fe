#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

// The user defaults as one JSON file, rewritten atomically (temporary file, flush, rename)
// with mode 0600 after every change. The main file is "$XDG_CONFIG_HOME/Veldrin/defaults.json";
// a suite is "<suite name>.json" in the same folder.
class JsonFileStore : public KeyValueStore {
  public:
    explicit JsonFileStore(std::string path);

    // The app's own defaults in the XDG configuration folder.
    static std::shared_ptr<JsonFileStore> openDefaults();
    // "$XDG_CONFIG_HOME/Veldrin", or "~/.config/Veldrin".
    static std::string configFolder();

    std::optional<StoreValue> value(const std::string& key) const override;
    void set(const std::string& key, StoreValue value) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys() const override;
    std::shared_ptr<KeyValueStore> suite(const std::string& name) override;

    const std::string& path() const { return path_; }

    // Writes `contents` to `path` through a 0600 temporary file in the same folder that is
    // flushed and renamed over the target. `beforeRename` (for tests) runs after the flush;
    // returning false stops there, as a crash would, leaving the old file whole.
    static bool writeFileAtomically(const std::string& path, std::string_view contents,
                                    const std::function<bool()>& beforeRename = {});

  private:
    void load();
    void save() const;
    void setAsideUnreadableFile() const;

    std::string path_;
    std::map<std::string, StoreValue> values_;
};

}  // namespace veldrin
