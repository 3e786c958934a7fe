#include "Veldrin/UI/Models/Inspector/ShortcutChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeProcessRunner.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"
#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"

namespace veldrin::test::shortcut_chooser_tests {
namespace {

using test::menuText;
using Lines = std::vector<std::string>;

class ShortcutChooserTest : public ::testing::Test {
  protected:
    ShortcutChooserTest() { engine = &fixture.make(); }

    ShortcutChooser chooser(bool allowsNone = true) {
        return ShortcutChooser(library,
                               CapturedField<std::string>::member(CapturedMapping(*engine, 9),
                                                                  &EncoderMapping::turnShortcut),
                               "Choose a shortcut", allowsNone);
    }
    std::string name() const { return engine->config().mapping(9).turnShortcut; }
    // The Shortcuts tool lists `folders`, then the unfiled shortcuts, then each folder's.
    void answerLoad(const std::string& folders, const std::string& unfiled,
                    const std::vector<std::string>& each = {}) {
        processes.exit(processes.count() - 1, 0, folders);
        processes.exit(processes.count() - 1, 0, unfiled);
        for (const auto& listing : each) processes.exit(processes.count() - 1, 0, listing);
    }

    test::EngineFixture fixture;
    ControlEngine* engine = nullptr;
    test::FakeProcessRunner processes{fixture.scheduler};
    ShortcutLibrary library{processes, ShortcutLibrary::kTool, "en_US"};
};

TEST_F(ShortcutChooserTest, BeforeTheFirstReadTheMenuSaysLoadingAndNothingIsFlagged) {
    chooser().type("Anything");
    chooser().appear();
    EXPECT_EQ(menuText(chooser().menuEntries()),
              (Lines{"[ ] None", "---", "(Loading…)", "---", "(Reloading…)"}));
    EXPECT_FALSE(chooser().showsWarning());
    EXPECT_EQ(menuText(chooser(false).menuEntries()), (Lines{"(Loading…)", "---", "(Reloading…)"}));
}

TEST_F(ShortcutChooserTest, ShortcutsComeUnfiledThenInTickedFolders) {
    chooser().appear();
    answerLoad("Home\nWork", "Morning\nR&D", {"Lights\nMorning", "Build"});
    chooser().type("Lights");
    EXPECT_EQ(
        menuText(chooser().menuEntries()),
        (Lines{"[ ] None", "---", "[ ] Morning", "[ ] R&&D", "---", "[x] > Home", "  [x] Lights",
               "  [ ] Morning", "[ ] > Work", "  [ ] Build", "---", "Reload Shortcuts"}));

    test::choose(chooser().menuEntries(), "Build");
    EXPECT_EQ(name(), "Build") << "the bare name, not the folder's";
    test::choose(chooser().menuEntries(), "None");
    EXPECT_EQ(name(), "");
}

TEST_F(ShortcutChooserTest, SeparatorsSitOnlyBetweenBlocksThatExist) {
    chooser().appear();
    answerLoad("Home", "", {"Lights"});
    EXPECT_EQ(menuText(chooser(false).menuEntries()),
              (Lines{"[ ] > Home", "  [ ] Lights", "---", "Reload Shortcuts"}));
    test::choose(chooser().menuEntries(), "Reload Shortcuts");
    answerLoad("", "Alpha");
    EXPECT_EQ(menuText(chooser(false).menuEntries()),
              (Lines{"[ ] Alpha", "---", "Reload Shortcuts"}));
    test::choose(chooser().menuEntries(), "Reload Shortcuts");
    answerLoad("", "");
    EXPECT_EQ(menuText(chooser(false).menuEntries()),
              (Lines{"(No shortcuts found)", "---", "Reload Shortcuts"}));
}

TEST_F(ShortcutChooserTest, ANameMatchesOnlyExactlyOnceTheLibraryIsRead) {
    chooser().appear();
    answerLoad("", "Morning Lights");
    struct Case {
        const char* typed;
        bool warned;
    };
    const Case cases[] = {{"Morning Lights", false},
                          {"morning lights", true},
                          {"Morning Lights ", true},
                          {"", false}};
    for (const auto& c : cases) {
        chooser().type(c.typed);
        EXPECT_EQ(name(), c.typed) << "written exactly as typed";
        EXPECT_EQ(chooser().showsWarning(), c.warned) << "\"" << c.typed << "\"";
    }

    chooser().type("Evening");
    EXPECT_TRUE(chooser().showsWarning());
    test::choose(chooser().menuEntries(), "Reload Shortcuts");
    EXPECT_EQ(menuText(chooser().menuEntries()).back(), "(Reloading…)");
    EXPECT_EQ(menuText(chooser().menuEntries()).at(2), "[ ] Morning Lights")
        << "the old list stays while reloading";
    answerLoad("", "Evening\nMorning Lights");
    EXPECT_FALSE(chooser().showsWarning()) << "the new shortcut was read";
}

TEST_F(ShortcutChooserTest, WithoutTheShortcutsToolTheMenuCarriesItsNoteAndTypedNamesStay) {
    chooser().appear();
    processes.failToStart(0, "No such file");
    processes.failToStart(1, "No such file");
    EXPECT_EQ(menuText(chooser().menuEntries()),
              (Lines{"[x] None", "---", "(There's no Shortcuts app on Linux to run shortcuts)",
                     "---", "Reload Shortcuts"}));
    chooser().type("Morning");
    EXPECT_EQ(name(), "Morning");
    EXPECT_TRUE(chooser().showsWarning()) << "the library knows no names";
}

}  // namespace
}  // namespace veldrin::test::shortcut_chooser_tests
