#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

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

    // Creates a new, empty text file `name` in `folder` and opens it; never replaces an
    // existing file. `name` must be a plain file name (no folder separators).
    virtual CreateResult createNewTextFile(const std::string& folder, const std::string& name) = 0;
};

}  // namespace veldrin
