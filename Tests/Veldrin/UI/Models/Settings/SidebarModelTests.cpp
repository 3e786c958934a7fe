#include "Veldrin/UI/Models/Settings/SidebarModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Veldrin/UI/Models/Settings/SettingsModel.h"

namespace veldrin::test::sidebar_model_tests {
namespace {

// The fixture's controllers "Twister", "KK", the companion plug-in "Plugin" and "Web" (device
// names "<short name> controller") with a sidebar over them.
struct SidebarFixture : test::DeviceManagerFixture {
    SettingsModel settings;
    std::unique_ptr<SidebarModel> sidebar;

    explicit SidebarFixture(int twisterUnits = 1) {
        if (twisterUnits > 1)
            defaults.setInteger("VeldrinCore.device.Twister.instances", twisterUnits);
        make();
        sidebar = std::make_unique<SidebarModel>(settings, manager.get(), defaults);
    }

    // "General, …, [Controllers], …": each row's title, a heading's in brackets and an
    // experimental row's followed by " ⚗".
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const auto& row : *sidebar->rows()) {
            std::string title = row.isHeader ? "[" + row.title + "]" : row.title;
            if (row.isExperimental) title += " ⚗";
            result.push_back(title);
        }
        return result;
    }

    std::optional<std::size_t> rowOf(const SettingsPage& page) const {
        const auto& rows = *sidebar->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].page == page) return i;
        }
        return std::nullopt;
    }
};

TEST(SidebarModel, ListsTheGeneralPagesTheOfferedControllersAndTheControlPages) {
    SidebarFixture f;
    const std::vector<std::string> expected{
        "General",
        "Appearance",
        "Scenes",
        "Permissions",
        "[Controllers]",
        "Twister controller",
        "KK controller",
        "Web controller",
        "Add Controller…",
        "[Controls]",
        "System Volume",
        "Spotify & Music Player",
        "UA Console",
        "Ableton Live ⚗",
        "DAW (Mackie Control)",
        "Philips Hue",
        "OBS Studio",
        "MIDI Out ⚗",
        "Other Apps ⚗",
        "Keyboard Shortcuts ⚗",
        "Shortcuts",
        "Commands",
        "Wheels",
    };
    EXPECT_EQ(f.titles(), expected);

    const auto& rows = *f.sidebar->rows();
    const std::vector<std::string> generalIcons{rows[0].icon, rows[1].icon, rows[2].icon,
                                                rows[3].icon};
    EXPECT_EQ(generalIcons, (std::vector<std::string>{"gearshape", "circle.lefthalf.filled",
                                                      "theatermasks", "lock.shield"}));
    EXPECT_EQ(rows[5].icon, f.engine("Twister").layout().symbol());
    EXPECT_EQ(rows[5].page, SettingsPage::controller("Twister"));
    EXPECT_EQ(rows[8].icon, "plus.circle");
    EXPECT_EQ(rows[8].page, SettingsPage::addController());
    EXPECT_EQ(rows[11].icon, "app:com.spotify.client");
    EXPECT_EQ(rows[11].page, SettingsPage::control(ControlPage::mediaApps));
    EXPECT_EQ(rows[4].page, std::nullopt) << "a heading opens nothing";
}

TEST(SidebarModel, TheCompanionPluginNeverHasARowEvenWhenConnected) {
    SidebarFixture f;
    f.connect("Plugin");
    f.connect("KK");
    const auto& rows = *f.sidebar->rows();
    EXPECT_EQ(rows[5].title, "KK controller");
    EXPECT_EQ(rows[6].title, "Add Controller…");
    EXPECT_EQ(f.rowOf(SettingsPage::controller("Plugin")), std::nullopt);
    EXPECT_EQ(f.sidebar->sidebarHeight(std::nullopt), 19 * 28 + 154);
}

TEST(SidebarModel, TwoUnitsOfOneModelAreTwoRowsWithTheirOwnPages) {
    SidebarFixture f(2);
    const auto twister = f.rowOf(SettingsPage::controller("Twister"));
    const auto second = f.rowOf(SettingsPage::controller("Twister 2"));
    ASSERT_TRUE(twister && second);
    EXPECT_NE((*f.sidebar->rows())[*twister].title, (*f.sidebar->rows())[*second].title);
}

TEST(SidebarModel, ShowingPagesInDevelopmentAddsRadioRA2BetweenHueAndOBSAndGrowsTheHeight) {
    SidebarFixture f;
    const int before = f.sidebar->sidebarHeight(std::nullopt);
    int announced = 0;
    const Connection watch = f.sidebar->rows().changed.connect([&](const auto&) { ++announced; });

    f.defaults.setBool("showInDevelopment", true);
    EXPECT_EQ(announced, 1);
    const auto radio = f.rowOf(SettingsPage::control(ControlPage::radioRA2));
    ASSERT_TRUE(radio);
    const auto& rows = *f.sidebar->rows();
    EXPECT_EQ(rows[*radio - 1].title, "Philips Hue");
    EXPECT_EQ(rows[*radio].title, "Lutron RadioRA 2");
    EXPECT_TRUE(rows[*radio].isExperimental);
    EXPECT_EQ(rows[*radio + 1].title, "OBS Studio");
    EXPECT_EQ(f.sidebar->sidebarHeight(std::nullopt), before + 28);

    f.defaults.setString("menuBarIconStyle", "star");
    EXPECT_EQ(announced, 1) << "other preferences leave the rows alone";
}

TEST(SidebarModel, ChoosingARowShowsItsPageAndADeselectOrAHeadingKeepsThePage) {
    SidebarFixture f;
    EXPECT_EQ(f.sidebar->selectedRow(), 0u) << "General at first";

    const auto scenes = f.rowOf(SettingsPage::scenes());
    f.sidebar->choose(scenes);
    EXPECT_EQ(*f.settings.page(), SettingsPage::scenes());
    EXPECT_EQ(f.sidebar->selectedRow(), scenes);

    f.sidebar->choose(std::nullopt);
    f.sidebar->choose(4);  // the "Controllers" heading
    f.sidebar->choose(500);
    f.sidebar->choose(scenes);  // the selected row again
    EXPECT_EQ(*f.settings.page(), SettingsPage::scenes());

    f.settings.setPage(SettingsPage::editController("Twister"));
    EXPECT_EQ(f.sidebar->selectedRow(), std::nullopt) << "an edit page has no row";
}

TEST(SidebarModel, AControllerThatIsNoLongerOfferedLosesItsRowButItsPageStays) {
    SidebarFixture f;
    f.sidebar->choose(f.rowOf(SettingsPage::controller("Web")));
    f.connect("KK");  // only connected controllers are offered now
    EXPECT_EQ(f.rowOf(SettingsPage::controller("Web")), std::nullopt);
    EXPECT_EQ(*f.settings.page(), SettingsPage::controller("Web"));
    EXPECT_EQ(f.sidebar->selectedRow(), std::nullopt);

    // An assignment offers a controller again.
    f.assign("Web", 3, TargetKind::systemVolume);
    EXPECT_NE(f.rowOf(SettingsPage::controller("Web")), std::nullopt);
    EXPECT_NE(f.sidebar->selectedRow(), std::nullopt);
}

TEST(SidebarModel, WithoutControllersOnlyAddControllerIsListed) {
    test::InMemoryStore defaults;
    SettingsModel settings;
    SidebarModel sidebar(settings, nullptr, defaults);
    EXPECT_EQ((*sidebar.rows())[5].page, SettingsPage::addController());
    EXPECT_EQ(sidebar.sidebarHeight(std::nullopt), 18 * 28 + 154);
}

TEST(SidebarModel, TheContentAsksForRoomForEveryRowWithinTheScreen) {
    struct Case {
        int controllers;
        int pages;
        std::optional<int> visibleHeight;
        int height;
    };
    const std::vector<Case> cases = {
        {3, 13, 900, 742},  // 21 rows × 28 + 154
        {3, 13, 700, 660},  // the visible height less 40
        {3, 13, std::nullopt, 742},
        {1, 13, std::nullopt, 686},
        {0, 0, std::nullopt, 520},  // 294 wanted: at least 520
        {0, 0, 900, 520},
        {0, 0, 500, 460},             // the screen wins over the least height
        {20, 14, std::nullopt, 860},  // 39 rows want 1246: capped without a screen
        {20, 14, 1400, 1246},
        {11, 14, std::nullopt, 860},  // 30 rows want 994
        {6, 13, std::nullopt, 826},   // 24 rows: under the cap
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidebarModel::sidebarHeight(c.controllers, c.pages, c.visibleHeight), c.height)
            << c.controllers << " controllers, " << c.pages << " pages, visible "
            << c.visibleHeight.value_or(-1);
    }
}

}  // namespace
}  // namespace veldrin::test::sidebar_model_tests
