#pragma once

#include <array>
#include <optional>
#include <string>

namespace veldrin {

class FileSystem;
class KeyValueStore;

// Copies the app's control-surface script into Live's user library and tells whether the
// copy there is missing, outdated or current.
class LiveScriptInstaller {
  public:
    enum class ScriptState { missing, outdated, installed };

    // The script's files, always handled in this order.
    static constexpr std::array<const char*, 2> kFiles{"__init__.py", "Veldrin.py"};
    // The setting that moves the installation folder; absent or empty: the default folder.
    static constexpr const char* kFolderKey = "VeldrinCore.live.scriptFolder";
    static constexpr const char* kNoBundledScript = "No such file or directory";
    // Where Python keeps its compiled copies of the script; removed by every install.
    static constexpr const char* kCompiledFolder = "__pycache__";

    // `bundledScript` is the folder holding the app's own copy (none when the app has none).
    LiveScriptInstaller(FileSystem& files, std::optional<std::string> bundledScript,
                        std::string scriptFolder);

    // "<home>/Music/Ableton/User Library/Remote Scripts/Veldrin".
    static std::string defaultScriptFolder(const std::string& home);
    // The folder setting, or the default folder under `home`.
    static std::string scriptFolder(const KeyValueStore& defaults, const std::string& home);

    const std::string& scriptFolder() const { return scriptFolder_; }

    // Read afresh on every call.
    ScriptState scriptState() const;
    // Creates the folder and replaces each script file atomically; the first failure ends
    // the install and is given as the system's description. Then removes the compiled copies
    // in `kCompiledFolder`; other files stay as they are.
    std::optional<std::string> installScript();

  private:
    bool existsInScriptFolder(const std::string& name) const;

    FileSystem& files_;
    std::optional<std::string> bundledScript_;
    std::string scriptFolder_;
};

}  // namespace veldrin
