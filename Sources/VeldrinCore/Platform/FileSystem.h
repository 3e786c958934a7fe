#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace veldrin {

// A text file open for appending; closed when destroyed.
class TextFile {
  public:
    virtual ~TextFile() = default;
    // Writes `text` at the end of the file at once; false when the write fails.
    virtual bool append(std::string_view text) = 0;
    virtual const std::string& path() const = 0;
};

// The file system as far as the core writes to it.
class FileSystem {
  public:
    // Why a file could not be made: a file of that name exists, or another failure.
    enum class CreateFailure { alreadyExists, failed };
    using CreateResult = std::variant<std::unique_ptr<TextFile>, CreateFailure>;

    virtual ~FileSystem() = default;

    // The user's desktop folder.
    virtual std::string desktopFolder() const = 0;
    // The user's home folder.
    virtual std::string homeFolder() const = 0;
    // The app's own data folder ("$XDG_DATA_HOME/Veldrin").
    virtual std::string appDataFolder() const = 0;

    // The names of the regular files in `folder`, in no particular order; none when the
    // folder cannot be read.
    virtual std::optional<std::vector<std::string>> fileNames(const std::string& folder) const = 0;
    // The names of every entry in `folder` (files, folders and hidden entries alike), in no
    // particular order; none when the folder cannot be read.
    virtual std::optional<std::vector<std::string>> entryNames(const std::string& folder) const = 0;
    // A whole file's text; none when it cannot be read.
    virtual std::optional<std::string> readTextFile(const std::string& path) const = 0;

    // Creates `folder` with any missing parent folders; an existing folder is fine. Gives the
    // failure's description, or none on success.
    virtual std::optional<std::string> createFolders(const std::string& folder) = 0;
    // Replaces the file at `path` with `contents` atomically: readers see the old file or the
    // new one, never a part, and a failed write leaves the old file as it was. Gives the
    // failure's description, or none on success.
    virtual std::optional<std::string> replaceFile(const std::string& path,
                                                   std::string_view contents) = 0;

    // Removes the file at `path` (not a folder). Gives the failure's description, or none on
    // success.
    virtual std::optional<std::string> removeFile(const std::string& path) = 0;
    // Removes `folder` with everything in it; a symbolic link is removed, not followed. Gives
    // the failure's description, or none on success (also when there was no such folder).
    virtual std::optional<std::string> removeFolder(const std::string& folder) = 0;

    // Creates a new, empty text file `name` in `folder` and opens it; never replaces an
    // existing file. `name` must be a plain file name (no folder separators).
    virtual CreateResult createNewTextFile(const std::string& folder, const std::string& name) = 0;

    // Why a whole new file could not be written, with the failure's description.
    struct WriteFailure {
        CreateFailure reason = CreateFailure::failed;
        std::string description;
    };
    // Writes a new file `name` in `folder` holding `contents`: the file appears whole or not
    // at all, and an existing file of that name is never replaced. Gives none on success.
    // This default checks the folder first and then replaces; a real file system makes the
    // check and the write one step.
    virtual std::optional<WriteFailure> writeNewFile(const std::string& folder,
                                                     const std::string& name,
                                                     std::string_view contents) {
        if (const auto names = fileNames(folder)) {
            for (const auto& existing : *names) {
                if (existing == name)
                    return WriteFailure{CreateFailure::alreadyExists, "File exists"};
            }
        }
        if (auto failure = replaceFile(folder + "/" + name, contents)) {
            return WriteFailure{CreateFailure::failed, std::move(*failure)};
        }
        return std::nullopt;
    }
};

}  // namespace veldrin
