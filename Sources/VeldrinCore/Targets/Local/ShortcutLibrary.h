#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Platform/ProcessRunner.h"

namespace veldrin {

// The names of the user's shortcuts and their folders, read from the Shortcuts tool so that a
// shortcut can be picked from a list. It loads only when asked, one listing at a time, and
// keeps the lists until a forced load. Where the tool doesn't exist (Linux) the lists stay
// empty and `error` says so.
class ShortcutLibrary {
  public:
    struct Folder {
        std::string name;
        std::vector<std::string> shortcuts;  // in the tool's order
        bool operator==(const Folder&) const = default;
    };

    static constexpr const char* kTool = "/usr/bin/shortcuts";
    // A listing that takes longer than this is stopped and counts as failed.
    static constexpr double kListingTimeLimit = 30;
    static constexpr const char* kReadFailure = "Couldn't read your shortcuts";
    static constexpr const char* kNotAvailable =
        "There's no Shortcuts app on Linux to run shortcuts";

    // `locale` orders the unfiled names (an ICU locale id; empty: the user's).
    explicit ShortcutLibrary(ProcessRunner& processes, std::string toolPath = kTool,
                             std::string locale = {});
    ~ShortcutLibrary();
    ShortcutLibrary(const ShortcutLibrary&) = delete;
    ShortcutLibrary& operator=(const ShortcutLibrary&) = delete;

    // Starts a load unless one runs, or unless one has finished and `force` is false.
    void load(bool force);

    // Every shortcut's name, unfiled or in a folder, once.
    std::set<std::string> allNames() const;

    // The tool's output as names: split at every kind of line end, empty lines dropped,
    // nothing else trimmed; bytes that aren't UTF-8 become U+FFFD.
    static std::vector<std::string> lines(std::string_view output);

    Published<std::vector<std::string>> unfiled;  // sorted as a file manager sorts names
    Published<std::vector<Folder>> folders;       // non-empty folders, in the tool's order
    Published<bool> isLoading{false};
    Published<bool> hasLoaded{false};
    Published<std::optional<std::string>> error;

  private:
    struct Load;
    // One listing; none when the tool failed. `started` says whether the tool could start.
    using Listed = std::function<void(std::optional<std::vector<std::string>>, bool started)>;
    void list(std::vector<std::string> arguments, Listed listed);
    void listNextFolder(std::shared_ptr<Load> load);
    void finish(const Load& load);

    ProcessRunner& processes_;
    std::string toolPath_;
    std::string locale_;
    Task listing_;
    std::shared_ptr<ShortcutLibrary*> lifetime_;
};

}  // namespace veldrin
