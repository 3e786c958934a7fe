#include <gtest/gtest.h>

#include <string>

#include "Support/FakeWorkspace.h"
#include "VeldrinCore/Drivers/KompleteKontrol/DAWWatcher.h"

namespace veldrin::test::daw_watcher_tests {
namespace {

TEST(DAWWatcherTest, KnowsTheWorkstationsByBundlePrefixAndByTheirLinuxNames) {
    struct Case {
        const char* identifier;
        bool isDAW;
    };
    const Case cases[] = {
        {"com.apple.logic10", true},
        {"com.ableton.live", true},
        {"com.bitwig.BitwigStudio.desktop", true},  // Bitwig's packages and its Flatpak
        {"bitwig-studio.desktop", true},
        {"cockos-reaper.desktop", true},
        {"reaper", true},  // a program name
        {"fm.reaper.Reaper.desktop", true},
        {"com.avid.ProTools", true},
        {"reaper-helper.desktop", false},
        {"com.bitwig.bitwigstudio.desktop", false},  // prefixes keep their case
        {"org.gnome.Terminal.desktop", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DAWWatcher::isDAW(c.identifier), c.isDAW) << c.identifier;
    }
    EXPECT_EQ(DAWWatcher::knownDAWs().size(), 12u);
    EXPECT_EQ(DAWWatcher::knownDAWs().front().bundlePrefix, "com.apple.logic");
}

TEST(DAWWatcherTest, FollowsLaunchesAndQuitsAndNamesTheFirstRunningDAW) {
    FakeWorkspace workspace;
    workspace.launch("org.gnome.Terminal.desktop", "Terminal");
    workspace.launch("cockos-reaper.desktop", "");
    DAWWatcher watcher(workspace);
    EXPECT_EQ(watcher.runningDAW(), "a DAW") << "a DAW without a name";
    int changes = 0;
    watcher.onChange = [&] { ++changes; };

    workspace.launch("com.bitwig.BitwigStudio.desktop", "Bitwig Studio");
    EXPECT_EQ(changes, 0) << "the first running one is still the same";
    workspace.terminate("cockos-reaper.desktop");
    EXPECT_EQ(watcher.runningDAW(), "Bitwig Studio");
    EXPECT_EQ(changes, 1);
    workspace.launch("org.example.Editor.desktop", "Editor");
    workspace.terminate("com.bitwig.BitwigStudio.desktop");
    EXPECT_EQ(watcher.runningDAW(), std::nullopt);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace veldrin::test::daw_watcher_tests
