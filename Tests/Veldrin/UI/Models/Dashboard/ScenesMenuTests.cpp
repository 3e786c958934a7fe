#include "Veldrin/UI/Models/Dashboard/ScenesMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/LEDSnapshot.h"

namespace veldrin::scenes_menu_tests {
namespace {

using test::choose;
using test::DeviceManagerFixture;
using test::menuText;

TEST(ScopeDescription, NamesTheCoveredBanks) {
    struct Case {
        const char* name;
        std::optional<std::set<std::int64_t>> banks;
        std::vector<std::string> bankNames;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no bank set", std::nullopt, {}, "All banks"},
        {"four banks", std::set<std::int64_t>{0, 1, 2, 3}, {}, "All banks"},
        {"more banks than the controller has",
         std::set<std::int64_t>{0, 1, 2, 3, 7},
         {},
         "All banks"},
        {"two unnamed banks, in ascending order",
         std::set<std::int64_t>{3, 1},
         {},
         "Bank 2, Bank 4"},
        {"three banks", std::set<std::int64_t>{0, 1, 2}, {}, "Bank 1, Bank 2, Bank 3"},
        {"a named bank, trimmed; a blank name counts as none",
         std::set<std::int64_t>{0, 1},
         {"  Drums ", "   "},
         "Drums, Bank 2"},
        {"an empty set", std::set<std::int64_t>{}, {}, ""},
    };
    for (const auto& c : cases) {
        LEDSnapshot scene;
        scene.banks = c.banks;
        AppConfig config;
        config.bankNames = c.bankNames;
        EXPECT_EQ(scopeDescription(scene, config), c.expected) << c.name;
    }
}

struct ScenesFixture : DeviceManagerFixture {
    int manageCalls = 0;

    ScenesFixture() { make(); }

    ControlEngine& twister() { return engine("Twister"); }
    std::vector<MenuEntry> entries(std::int64_t selectedBank) {
        return ScenesMenu::entries(twister(), selectedBank, [this] { ++manageCalls; });
    }
};

TEST(ScenesMenu, WithoutScenesOnlyNewSceneAndManage) {
    ScenesFixture fixture;
    EXPECT_EQ(menuText(fixture.entries(0)),
              (std::vector<std::string>{"# New scene", "From “Bank 1”", "From All Banks", "---",
                                        "Manage Scenes…"}));
    EXPECT_EQ(ScenesMenu::toolTip(fixture.twister()), "Scenes: save and recall knob settings");

    choose(fixture.entries(0), "Manage Scenes…");
    EXPECT_EQ(fixture.manageCalls, 1);
}

TEST(ScenesMenu, SavingListsTheNewestFirstMarkedWithItsScope) {
    ScenesFixture fixture;
    // A selection past the controller's four banks saves from the last one.
    choose(fixture.entries(6), "From “Bank 4”");
    EXPECT_EQ(menuText(fixture.entries(6)),
              (std::vector<std::string>{
                  "# Restore", "[x] Scene 1 · Bank 4", "# New scene", "From “Bank 4”",
                  "From All Banks", "Update “Scene 1” from the Knobs", "---", "Manage Scenes…"}));
    const auto& scenes = fixture.twister().scenes();
    EXPECT_EQ(scenes.snapshots()->back().banks, (std::set<std::int64_t>{3}));
    EXPECT_TRUE(scenes.snapshots()->back().recallsTargets);
    EXPECT_EQ(ScenesMenu::toolTip(fixture.twister()), "Scenes · last used: “Scene 1”");

    choose(fixture.entries(-1), "From All Banks");
    EXPECT_EQ(menuText(test::sectionRows(fixture.entries(-1), "Restore")),
              (std::vector<std::string>{"[x] Scene 2 · All banks", "[ ] Scene 1 · Bank 4"}));
    EXPECT_EQ(menuText(fixture.entries(-1))[3], "# New scene");
    EXPECT_EQ(menuText(fixture.entries(-1))[4], "From “Bank 1”") << "a negative bank is bank 1";
}

TEST(ScenesMenu, ChoosingASceneRestoresItOnceEvenWhenMarked) {
    ScenesFixture fixture;
    auto& scenes = fixture.twister().scenes();
    const Uuid first = scenes.saveSnapshot(std::nullopt, std::set<std::int64_t>{0}, true).id;
    scenes.saveSnapshot(std::nullopt, std::nullopt, true);

    // Restoring ends the LED test: a sign that the marked scene was restored again.
    fixture.twister().setLEDTestEnabled(true);
    choose(fixture.entries(0), "Scene 2 · All banks");
    EXPECT_FALSE(fixture.twister().isLEDTestEnabled());

    choose(fixture.entries(0), "Scene 1 · Bank 1");
    EXPECT_EQ(scenes.currentSnapshotID().get(), first);
    EXPECT_EQ(menuText(test::sectionRows(fixture.entries(0), "Restore")),
              (std::vector<std::string>{"[ ] Scene 2 · All banks", "[x] Scene 1 · Bank 1"}));

    const double takenBefore = scenes.snapshot(first)->takenAt;
    fixture.scheduler.advance(5);
    choose(fixture.entries(0), "Update “Scene 1” from the Knobs");
    EXPECT_GT(scenes.snapshot(first)->takenAt, takenBefore);
    EXPECT_EQ(scenes.snapshots()->size(), 2u);
}

TEST(ScenesMenu, OutsideNamesHaveTheirAmpersandsDoubledInEntriesOnly) {
    ScenesFixture fixture;
    fixture.twister().modifyConfig([](AppConfig& config) {
        config.bankNames = {" Rock & Roll ", "", "", ""};
    });
    auto& scenes = fixture.twister().scenes();
    const Uuid id = scenes.saveSnapshot(std::nullopt, std::set<std::int64_t>{0}, true).id;
    scenes.renameSnapshot(id, "Tom & Jerry");

    EXPECT_EQ(
        menuText(fixture.entries(0)),
        (std::vector<std::string>{
            "# Restore", "[x] Tom && Jerry · Rock && Roll", "# New scene", "From “Rock && Roll”",
            "From All Banks", "Update “Tom && Jerry” from the Knobs", "---", "Manage Scenes…"}));
    EXPECT_EQ(ScenesMenu::toolTip(fixture.twister()), "Scenes · last used: “Tom & Jerry”");
}

}  // namespace
}  // namespace veldrin::scenes_menu_tests
