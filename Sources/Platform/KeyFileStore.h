#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Platform/FileWriteQueue.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

// The user defaults as a folder of files, one per key ("$XDG_CONFIG_HOME/Veldrin/defaults/"),
// each private to the user (0600). Changing a key rewrites that key's file only, so what a save
// costs doesn't grow with everything else stored.
//
// A key's file ("<key>.value") is one line of JSON, {"key": …, "serial": …} with the value
// under "value" (as in the single defaults file: data and non-finite numbers tagged), or, for
// a text, its length in bytes under "text" and the text itself after the line, as it is; with
// neither, the key was removed.
//
// A change reaches the file system before `set` or `remove` returns: the key's new file is
// written in full under a numbered temporary name ("<file>.<serial>.pending"), which outlives
// the process. A writer thread then flushes it to the disk and renames it over the key's file,
// in the order of the changes. Every file carries its serial: when the folder is opened, a
// pending file left by a process that ended before the rename is taken when it is complete and
// newer than the key's file, and discarded otherwise.
//
// The defaults of earlier versions, one file ("defaults.json" beside the folder), are moved
// into the folder when it is opened; that file is then renamed "defaults.json.migrated".
class KeyFileStore : public KeyValueStore {
  public:
    // The folder of the keys and the single defaults file of earlier versions (none: "").
    KeyFileStore(std::string folder, std::string earlierFile);
    // Waits for the changes still being written.
    ~KeyFileStore() override;
    KeyFileStore(const KeyFileStore&) = delete;
    KeyFileStore& operator=(const KeyFileStore&) = delete;

    // The app's own defaults in the XDG configuration folder.
    static std::shared_ptr<KeyFileStore> openDefaults();
    // "$XDG_CONFIG_HOME/Veldrin", or "~/.config/Veldrin".
    static std::string configFolder();

    std::optional<StoreValue> value(const std::string& key) const override;
    void set(const std::string& key, StoreValue value) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys() const override;
    // Another program's defaults: "<name>.json" in the configuration folder.
    std::shared_ptr<KeyValueStore> suite(const std::string& name) override;

    const std::string& folder() const { return folder_; }
    // The file that holds `key`: its text with every byte other than a letter, a digit, "-",
    // "_" and a "." after the first byte written as "%XX"; a long one is cut and ends in a
    // hash of the whole key.
    std::string filePath(const std::string& key) const;

    // Returns once every change so far is on the disk; reports failures to the log.
    void finishWrites();
    // For tests: the changes from now on stay pending, as when the process ends at once.
    void holdWrites() { writer_->hold(); }

  private:
    struct Stored;

    void load();
    // The key's file or newest complete pending file, read from `path`; none when unreadable.
    static std::optional<Stored> read(const std::string& path);
    void takePendingFiles(std::map<std::string, Stored>& newest);
    void setAside(const std::string& path) const;
    void moveEarlierDefaults(const std::string& earlierFile);
    // Writes the key's new file (none: the key is removed) and hands it to the writer.
    void write(const std::string& key, const StoreValue* value);
    void reportFailures();

    std::string folder_;
    std::map<std::string, StoreValue> values_;
    std::uint64_t nextSerial_ = 1;
    std::unique_ptr<FileWriteQueue> writer_;
};

}  // namespace veldrin
