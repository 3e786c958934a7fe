#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/LocalFileSystem.h"
#include "TemporaryHome.h"
#include "VeldrinCore/Targets/Live/LiveScriptInstaller.h"

namespace veldrin::test {
namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The script as it stands in the source tree, found from this file's path or, when the
// compiler gave that relative to the build folder, from the folders above the current one.
std::string sourceScriptFolder() {
    const std::filesystem::path relative = "Support/Ableton/Veldrin";
    const std::filesystem::path beside =
        std::filesystem::path(__FILE__).parent_path() / "../.." / relative;
    if (beside.is_absolute() && std::filesystem::exists(beside)) return beside.string();
    for (auto folder = std::filesystem::current_path(); folder != folder.root_path();
         folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / relative / "Veldrin.py")) {
            return (folder / relative).string();
        }
    }
    return relative.string();
}

TEST(LiveScriptInstall, TheSourceScriptInstallsIntoAFreshHomeAndUpdatesAnOldCopy) {
    TemporaryHome home;
    LocalFileSystem files;
    const std::string folder = LiveScriptInstaller::defaultScriptFolder(files.homeFolder());
    LiveScriptInstaller installer(files, sourceScriptFolder(), folder);
    EXPECT_EQ(installer.scriptState(), LiveScriptInstaller::ScriptState::missing);

    ASSERT_EQ(installer.installScript(), std::nullopt);
    EXPECT_EQ(installer.scriptState(), LiveScriptInstaller::ScriptState::installed);
    for (const char* name : LiveScriptInstaller::kFiles) {
        EXPECT_EQ(readWhole(folder + "/" + name), readWhole(sourceScriptFolder() + "/" + name))
            << name;
    }

    std::ofstream(folder + "/Veldrin.py") << "# an older script\n";
    std::ofstream(folder + "/settings.txt") << "kept";
    std::filesystem::create_directories(folder + "/__pycache__/nested");
    std::ofstream(folder + "/__pycache__/Veldrin.cpython-311.pyc") << "compiled older script";
    EXPECT_EQ(installer.scriptState(), LiveScriptInstaller::ScriptState::outdated);
    ASSERT_EQ(installer.installScript(), std::nullopt);
    EXPECT_EQ(installer.scriptState(), LiveScriptInstaller::ScriptState::installed);
    EXPECT_EQ(readWhole(folder + "/settings.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder + "/__pycache__"));
}

}  // namespace
}  // namespace veldrin::test
