#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"

namespace veldrin {

class FileSystem;

// Finds, reads and validates the device description files of the built-in folder and of the
// user's folder ("$XDG_DATA_HOME/Veldrin/Devices"), a user description replacing the built-in
// one of the same short name, and installs new descriptions into the user's folder. Nothing is
// cached: every load reads the folders again. Main thread only.
class DeviceProfiles {
  public:
    // A failure to write an installed description (its folder, its encoding or its file).
    class InstallError : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // The longest file name, in bytes, that an installed description gets before ".json".
    static constexpr std::size_t kMaxFileNameBytes = 200;

    // `builtInFolder`: where the built-in descriptions are, none when there are none.
    DeviceProfiles(FileSystem& files, std::optional<std::string> builtInFolder);

    // "<app data folder>/Devices". Never created by loading; installing creates it.
    std::string userFolder() const;
    const std::optional<std::string>& builtInFolder() const { return builtInFolder_; }

    // Every description that decodes and validates, one per short name: the built-in ones in
    // file-name order, then the user's with new short names; a user description that replaces
    // a built-in one takes its place. Files that fail are logged and listed in `problems`.
    std::vector<ResolvedProfile> load();

    // One text per file the last `load()` skipped: "<file name>: <what stopped it>".
    const std::vector<std::string>& problems() const { return problems_; }

    // Validates `description` and writes it, pretty-printed with sorted keys, to `file`, or
    // when none is given into the user's folder under the file name made from its short name
    // (else its name), replacing a file of that name atomically. The user's folder is made
    // either way. Any other file in the user's folder that loads under the same short name is
    // removed afterwards, so the description just written is the one that loads. Returns the
    // file's path. Throws `ResolvedProfile::Problem` when the description is invalid (nothing
    // is written then) and `InstallError` when writing fails.
    std::string install(const DeviceProfile& description,
                        const std::optional<std::string>& file = std::nullopt);

    // The short names of every description that loads now. Reads the folders like `load()`
    // but leaves `problems` (which the diagnostic report shows) and the log alone.
    std::set<std::string> knownNames() const;

    // The file name `install` gives `description`: `fileName` of its short name, else of its
    // name, and ".json".
    static std::string fileName(const DeviceProfile& description);
    // A name as a safe file name: in lower case, every character that is neither a letter nor
    // a number (as Unicode classifies them) becomes "-", runs of "-" collapse and leading and
    // trailing ones are dropped, cut to `kMaxFileNameBytes`; "controller" when nothing is left.
    // "My Controller (2)" gives "my-controller-2".
    static std::string fileName(std::string_view name);

  private:
    void removeOthers(const std::string& shortName, const std::string& keptPath);
    std::vector<ResolvedProfile> read(std::vector<std::string>* problems, bool logs) const;

    FileSystem& files_;
    std::optional<std::string> builtInFolder_;
    std::vector<std::string> problems_;
};

}  // namespace veldrin
