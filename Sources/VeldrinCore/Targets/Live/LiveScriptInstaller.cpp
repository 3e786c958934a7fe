#include "VeldrinCore/Targets/Live/LiveScriptInstaller.h"

#include <algorithm>

#include "VeldrinCore/Platform/FileSystem.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

LiveScriptInstaller::LiveScriptInstaller(FileSystem& files,
                                         std::optional<std::string> bundledScript,
                                         std::string scriptFolder)
    : files_(files),
      bundledScript_(std::move(bundledScript)),
      scriptFolder_(std::move(scriptFolder)) {}

std::string LiveScriptInstaller::defaultScriptFolder(const std::string& home) {
    return home + "/Music/Ableton/User Library/Remote Scripts/Veldrin";
}

std::string LiveScriptInstaller::scriptFolder(const KeyValueStore& defaults,
                                              const std::string& home) {
    auto folder = defaults.stringValue(kFolderKey);
    return folder && !folder->empty() ? *folder : defaultScriptFolder(home);
}

bool LiveScriptInstaller::existsInScriptFolder(const std::string& name) const {
    const auto names = files_.entryNames(scriptFolder_);
    return names && std::find(names->begin(), names->end(), name) != names->end();
}

LiveScriptInstaller::ScriptState LiveScriptInstaller::scriptState() const {
    if (!bundledScript_) return ScriptState::missing;
    for (const char* name : kFiles) {
        if (!existsInScriptFolder(name)) return ScriptState::missing;
    }
    for (const char* name : kFiles) {
        const auto bundled = files_.readTextFile(*bundledScript_ + "/" + name);
        const auto installed = files_.readTextFile(scriptFolder_ + "/" + name);
        if (!bundled || !installed || *bundled != *installed) return ScriptState::outdated;
    }
    return ScriptState::installed;
}

std::optional<std::string> LiveScriptInstaller::installScript() {
    if (!bundledScript_) return kNoBundledScript;
    if (auto error = files_.createFolders(scriptFolder_)) return error;
    for (const char* name : kFiles) {
        const auto contents = files_.readTextFile(*bundledScript_ + "/" + name);
        if (!contents) return kNoBundledScript;
        // Replaced atomically: Live never reads half a file, and a failed write keeps the
        // old one.
        if (auto error = files_.replaceFile(scriptFolder_ + "/" + name, *contents)) return error;
    }
    // Live then compiles the new script afresh instead of trusting a cached copy of the old
    // one. A folder that isn't there, or can't be removed, doesn't fail the install.
    files_.removeFolder(scriptFolder_ + "/" + kCompiledFolder);
    return std::nullopt;
}

}  // namespace veldrin
