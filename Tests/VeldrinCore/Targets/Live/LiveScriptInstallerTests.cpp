#include "VeldrinCore/Targets/Live/LiveScriptInstaller.h"

#include <gtest/gtest.h>

#include <set>

#include "Support/FakeFileSystem.h"
#include "Support/InMemoryStore.h"

namespace veldrin::live_script_installer_tests {
namespace {

using State = LiveScriptInstaller::ScriptState;

class LiveScriptInstallerTests : public ::testing::Test {
  protected:
    void SetUp() override {
        files.write(bundle + "/__init__.py", "from .Veldrin import create_instance\n");
        files.write(bundle + "/Veldrin.py", "# version 2\n");
    }

    const std::string bundle = "/opt/veldrin/share/Ableton/Veldrin";
    const std::string folder = "/home/user/Music/Ableton/User Library/Remote Scripts/Veldrin";
    test::FakeFileSystem files;
    LiveScriptInstaller installer{files, bundle, folder};
};

TEST_F(LiveScriptInstallerTests, TheFolderIsASettingUnderTheHomeByDefault) {
    test::InMemoryStore defaults;
    EXPECT_EQ(LiveScriptInstaller::scriptFolder(defaults, "/home/user"), folder);
    defaults.setString(LiveScriptInstaller::kFolderKey, "/tmp/elsewhere");
    EXPECT_EQ(LiveScriptInstaller::scriptFolder(defaults, "/home/user"), "/tmp/elsewhere");
}

TEST_F(LiveScriptInstallerTests, OnlyOneFilePresentIsMissingWhateverItHolds) {
    EXPECT_EQ(installer.scriptState(), State::missing);
    files.write(folder + "/__init__.py", "from .Veldrin import create_instance\n");
    EXPECT_EQ(installer.scriptState(), State::missing);
}

TEST_F(LiveScriptInstallerTests, AnOutdatedScriptIsReplacedItsCompiledCopiesGoAndOtherFilesStay) {
    files.write(folder + "/__init__.py", "from .Veldrin import create_instance\n");
    files.write(folder + "/Veldrin.py", "# version 1\n");
    files.write(folder + "/notes.txt", "mine");
    files.write(folder + "/__pycache__/Veldrin.cpython-311.pyc", "compiled version 1");
    files.write(folder + "/__pycache__/__init__.cpython-311.pyc", "compiled");
    EXPECT_EQ(installer.scriptState(), State::outdated);

    EXPECT_EQ(installer.installScript(), std::nullopt);
    EXPECT_EQ(installer.scriptState(), State::installed);
    EXPECT_EQ(files.contents(folder + "/Veldrin.py"), "# version 2\n");
    EXPECT_EQ(files.contents(folder + "/notes.txt"), "mine");
    const auto left = files.entryNames(folder);
    ASSERT_TRUE(left);
    EXPECT_EQ(std::set<std::string>(left->begin(), left->end()),
              (std::set<std::string>{"__init__.py", "Veldrin.py", "notes.txt"}))
        << "the compiled copies of the old script are gone";
}

TEST_F(LiveScriptInstallerTests, InstallingIntoAFreshHomeCreatesTheFolder) {
    EXPECT_EQ(installer.installScript(), std::nullopt);
    EXPECT_TRUE(files.folderExists(folder));
    EXPECT_EQ(installer.scriptState(), State::installed);
}

TEST_F(LiveScriptInstallerTests, FailuresAreGivenAndLeaveTheInstallOffered) {
    files.failCreatingFolders = true;
    EXPECT_EQ(installer.installScript(), "Permission denied");
    files.failCreatingFolders = false;
    files.failReplacing = true;
    EXPECT_EQ(installer.installScript(), "No space left on device");
    EXPECT_EQ(installer.scriptState(), State::missing);

    LiveScriptInstaller unbundled{files, std::nullopt, folder};
    EXPECT_EQ(unbundled.scriptState(), State::missing);
    EXPECT_EQ(unbundled.installScript(), "No such file or directory");
}

}  // namespace
}  // namespace veldrin::live_script_installer_tests
