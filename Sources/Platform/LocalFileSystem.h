#pragma once

#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin {

// The real file system: the XDG desktop folder and new text files that never replace one.
class LocalFileSystem : public FileSystem {
  public:
    // XDG_DESKTOP_DIR from "$XDG_CONFIG_HOME/user-dirs.dirs" (or ~/.config/user-dirs.dirs),
    // else "~/Desktop".
    std::string desktopFolder() const override;
    // "$HOME" (the current folder when unset).
    std::string homeFolder() const override;
    // "$XDG_DATA_HOME/Veldrin", or "~/.local/share/Veldrin".
    std::string appDataFolder() const override;
    std::optional<std::vector<std::string>> fileNames(const std::string& folder) const override;
    std::optional<std::vector<std::string>> entryNames(const std::string& folder) const override;
    std::optional<std::string> readTextFile(const std::string& path) const override;
    std::optional<std::string> createFolders(const std::string& folder) override;
    // A temporary file in the same folder, flushed to disk and renamed over `path`.
    std::optional<std::string> replaceFile(const std::string& path,
                                           std::string_view contents) override;
    std::optional<std::string> removeFile(const std::string& path) override;
    std::optional<std::string> removeFolder(const std::string& folder) override;
    CreateResult createNewTextFile(const std::string& folder, const std::string& name) override;
    // A temporary file in `folder`, flushed to disk and then linked under `name`, which fails
    // when that name exists.
    std::optional<WriteFailure> writeNewFile(const std::string& folder, const std::string& name,
                                             std::string_view contents) override;
};

}  // namespace veldrin
