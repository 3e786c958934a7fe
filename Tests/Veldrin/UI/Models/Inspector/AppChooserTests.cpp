#include "Veldrin/UI/Models/Inspector/AppChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeWorkspace.h"
#include "Veldrin/UI/Models/Inspector/AppChooserPanel.h"

namespace veldrin::test::app_chooser_tests {
namespace {

class AppChooserTest : public ::testing::Test {
  protected:
    AppChooserTest() {
        workspace.names = {{"org.example.Notes.desktop", "Notes.app Pro.app"},
                           {"player-10.desktop", "Player 10"},
                           {"player-2.desktop", "Player 2"},
                           {"spotify.desktop", "Spotify"},
                           {"helper.desktop", "Helper"}};
        workspace.icons = {{"org.example.Notes.desktop", "accessories-text-editor"}};
        workspace.unlisted = {"helper.desktop"};
    }
    test::FakeWorkspace workspace;
};

TEST_F(AppChooserTest, ShowsTheAppsNameAndIconOrSaysItIsMissing) {
    const AppChooser none(workspace, "");
    EXPECT_EQ(none.appName(), std::nullopt);
    EXPECT_FALSE(none.isMissing());
    EXPECT_EQ(none.buttonTitle(), "Choose…");

    const AppChooser notes(workspace, "org.example.Notes.desktop");
    EXPECT_EQ(notes.appName(), "Notes Pro") << "every \".app\" goes";
    EXPECT_EQ(notes.appIcon(), "accessories-text-editor");
    EXPECT_FALSE(notes.isMissing());
    EXPECT_EQ(notes.buttonTitle(), "Change…");

    const AppChooser gone(workspace, "org.example.Gone.desktop");
    EXPECT_TRUE(gone.isMissing());
    EXPECT_EQ(gone.appName(), std::nullopt);
    EXPECT_EQ(gone.buttonTitle(), "Change…");

    const AppChooser imported(workspace, "com.spotify.client");
    EXPECT_EQ(imported.appName(), "Spotify") << "a known macOS identifier names its entry";
}

TEST_F(AppChooserTest, ThePanelListsTheInstalledAppsByNameAndReportsOnlyAChoice) {
    const AppChooserPanel panel(workspace);
    std::vector<std::string> names;
    for (const auto& row : panel.rows()) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Notes Pro", "Player 2", "Player 10", "Spotify"}));

    std::vector<std::string> chosen;
    const auto record = [&](const std::string& id) { chosen.push_back(id); };
    panel.choose(1, record);
    panel.choose(99, record);
    EXPECT_EQ(chosen, (std::vector<std::string>{"player-2.desktop"}));
}

}  // namespace
}  // namespace veldrin::test::app_chooser_tests
