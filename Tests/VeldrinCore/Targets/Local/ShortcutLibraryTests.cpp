#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeProcessRunner.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"

namespace veldrin::shortcut_library_tests {
namespace {

using Names = std::vector<std::string>;
using Folder = ShortcutLibrary::Folder;

class ShortcutLibraryTest : public ::testing::Test {
  protected:
    // The arguments after "list" of run `index`.
    Names listing(std::size_t index) {
        const auto& arguments = processes.at(index).request.arguments;
        EXPECT_EQ(Names(arguments.begin(), arguments.begin() + 2),
                  (Names{"/usr/bin/shortcuts", "list"}));
        return Names(arguments.begin() + 2, arguments.end());
    }

    test::ManualScheduler scheduler;
    test::FakeProcessRunner processes{scheduler};
    ShortcutLibrary library{processes, ShortcutLibrary::kTool, "en_US"};
};

TEST_F(ShortcutLibraryTest, ALoadListsFoldersThenUnfiledThenEachFolderInTurn) {
    library.load(false);
    EXPECT_TRUE(*library.isLoading);
    ASSERT_EQ(processes.count(), 1u);
    EXPECT_EQ(listing(0), (Names{"--folders"}));
    processes.exit(0, 0, "Home\r\nEmpty\n\nWork");
    ASSERT_EQ(processes.count(), 2u);
    EXPECT_EQ(listing(1), (Names{"--folder-name", "none"}));
    processes.exit(1, 0, "item 10\nItem 2\n alpha\nalpha\n");
    EXPECT_EQ(listing(2), (Names{"--folder-name", "Home"}));
    processes.exit(2, 0, "Lights\nalpha\n");
    EXPECT_EQ(listing(3), (Names{"--folder-name", "Empty"}));
    processes.exit(3, 0, "\n");
    EXPECT_EQ(listing(4), (Names{"--folder-name", "Work"}));
    EXPECT_TRUE(library.unfiled->empty()) << "lists are published at the end";
    processes.exit(4, 0, "Zeta\nBuild");

    EXPECT_EQ(*library.unfiled, (Names{" alpha", "alpha", "Item 2", "item 10"}));
    EXPECT_EQ(*library.folders,
              (std::vector<Folder>{{"Home", {"Lights", "alpha"}}, {"Work", {"Zeta", "Build"}}}));
    EXPECT_EQ(*library.error, std::nullopt);
    EXPECT_FALSE(*library.isLoading);
    EXPECT_TRUE(*library.hasLoaded);
    EXPECT_EQ(library.allNames(), (std::set<std::string>{" alpha", "alpha", "Item 2", "item 10",
                                                         "Lights", "Zeta", "Build"}));
}

TEST_F(ShortcutLibraryTest, LoadsStartOnlyWhenIdleAndNotYetLoadedOrForced) {
    library.load(false);
    library.load(true);
    EXPECT_EQ(processes.count(), 1u) << "a load while one runs is dropped";
    processes.exit(0, 0, "");
    processes.exit(1, 0, "A");
    library.load(false);
    EXPECT_EQ(processes.count(), 2u);
    library.load(true);
    EXPECT_EQ(processes.count(), 3u);
}

TEST_F(ShortcutLibraryTest, AFailedFolderListingStillFillsTheUnfiledNames) {
    library.load(false);
    processes.exit(0, 1, "Home");
    processes.exit(1, 0, "b\na");
    EXPECT_EQ(processes.count(), 2u);
    EXPECT_EQ(*library.unfiled, (Names{"a", "b"}));
    EXPECT_TRUE(library.folders->empty());
    EXPECT_EQ(*library.error, std::nullopt);
}

TEST_F(ShortcutLibraryTest, AFailedUnfiledListingKeepsTheEarlierListsAndSaysSo) {
    library.load(false);
    processes.exit(0, 0, "Home");
    processes.exit(1, 0, "a");
    processes.exit(2, 0, "b");
    library.load(true);
    processes.exit(3, 0, "Home");
    processes.exit(4, 1);
    processes.exit(5, 0, "c");
    EXPECT_EQ(*library.unfiled, (Names{"a"}));
    EXPECT_EQ(*library.folders, (std::vector<Folder>{{"Home", {"b"}}}));
    EXPECT_EQ(*library.error, std::string("Couldn't read your shortcuts"));
    EXPECT_TRUE(*library.hasLoaded);
    EXPECT_FALSE(*library.isLoading);
}

TEST_F(ShortcutLibraryTest, WithoutTheToolTheLibraryIsEmptyWithANote) {
    library.load(false);
    processes.failToStart(0, "No such file");
    processes.failToStart(1, "No such file");
    EXPECT_TRUE(library.unfiled->empty());
    EXPECT_EQ(*library.error, std::string("There's no Shortcuts app on Linux to run shortcuts"));
    EXPECT_TRUE(*library.hasLoaded);
}

TEST_F(ShortcutLibraryTest, AListingThatNeverEndsIsStoppedAndTheLoadFinishes) {
    library.load(false);
    scheduler.advance(ShortcutLibrary::kListingTimeLimit + 5);
    scheduler.advance(ShortcutLibrary::kListingTimeLimit + 5);
    EXPECT_FALSE(*library.isLoading);
    EXPECT_EQ(*library.error, std::string("Couldn't read your shortcuts"));
}

TEST(ShortcutLibraryLines, EveryLineEndSplitsAndNothingElseIsTrimmed) {
    EXPECT_EQ(ShortcutLibrary::lines("a\r\nb\n\n c \rd\ve\ff\u0085g\u2028h\u2029i"),
              (Names{"a", "b", " c ", "d", "e", "f", "g", "h", "i"}));
    EXPECT_EQ(ShortcutLibrary::lines("caf\xE9\n"), (Names{"caf\uFFFD"}));
    EXPECT_TRUE(ShortcutLibrary::lines("\n\r\n").empty());
}

}  // namespace
}  // namespace veldrin::shortcut_library_tests
