#pragma once

#include <map>
#include <memory>
#include <string>

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

// Defaults kept as one JSON file, rewritten atomically (temporary file, flush, rename) with
// mode 0600 after every change: another program's defaults (a suite, "<suite name>.json" in
// the configuration folder) and the app's own defaults file of earlier versions.
class JsonFileStore : public KeyValueStore {
  public:
    explicit JsonFileStore(std::string path);

    // The suite `name` in `folder`; a name that could leave the folder opens a store that
    // never holds anything of another program.
    static std::shared_ptr<JsonFileStore> openSuite(const std::string& folder,
                                                    const std::string& name);

    std::optional<StoreValue> value(const std::string& key) const override;
    void set(const std::string& key, StoreValue value) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys() const override;
    std::shared_ptr<KeyValueStore> suite(const std::string& name) override;

    const std::string& path() const { return path_; }

  private:
    void load();
    void save() const;
    void setAsideUnreadableFile() const;

    std::string path_;
    std::map<std::string, StoreValue> values_;
};

}  // namespace veldrin
