#include "Veldrin/UI/Models/Dashboard/DeviceMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"
#include "Veldrin/UI/Models/Dashboard/DeviceWindows.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin::device_menu_tests {
namespace {

using test::choose;
using test::DeviceManagerFixture;
using test::menuText;

// A device manager of "Twister", "KK", the companion plug-in "Plugin" and "Web" (device names
// "<short name> controller"), with the app's record of own windows kept in step with it.
struct DeviceMenuFixture : DeviceManagerFixture {
    DeviceWindows windows{defaults};
    std::vector<std::string> openedSettings;

    DeviceMenuFixture() { make(); }

    void openWindow(const std::string& shortName) {
        windows.setOpen(shortName, true);
        manager->setWindowVisible(engine(shortName), true);
    }

    DeviceMenu menu(const std::string& shortName = "Twister") {
        return DeviceMenu::make(
            engine(shortName), *manager, windows,
            [this](const std::string& name) { openedSettings.push_back(name); });
    }
};

// "KK controller ✓, Web controller" for a list of entries.
std::string listed(const std::vector<DeviceMenu::Entry>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        if (!text.empty()) text += ", ";
        text += entry.title + (entry.isOn ? " ✓" : "");
    }
    return text;
}

TEST(DeviceMenu, ListsFollowConnectionsAndOwnWindows) {
    struct Case {
        const char* name;
        std::vector<std::string> connected;
        std::vector<std::string> windows;
        std::vector<std::string> assigned;
        std::string shown;
        std::string windowed;
        std::string others;
    };
    const std::vector<Case> cases = {
        {"nothing connected: every offered controller, each not connected",
         {},
         {},
         {},
         "Twister controller (not connected) ✓, KK controller (not connected), Web controller "
         "(not connected)",
         "",
         "Twister controller, KK controller, Web controller"},
        {"one connected: only the connected one is shown here",
         {"KK"},
         {},
         {},
         "KK controller ✓",
         "KK controller",
         "Twister controller, Web controller"},
        {"every connected controller in its own window: nothing to show here",
         {"KK"},
         {"KK"},
         {},
         "",
         "KK controller ✓",
         "Twister controller, Web controller"},
        {"a window open for a controller not connected: marked under Own Window only",
         {},
         {"KK"},
         {},
         "Twister controller (not connected) ✓, Web controller (not connected)",
         "KK controller ✓",
         "Twister controller, Web controller"},
        {"an open window of a controller no longer offered is listed nowhere",
         {"Twister"},
         {"KK"},
         {},
         "Twister controller ✓",
         "Twister controller",
         "Web controller"},
        {"the companion plug-in is offered when assigned, never as not connected",
         {},
         {},
         {"Plugin"},
         "Plugin controller (not connected)",
         "",
         "Twister controller, KK controller, Web controller"},
        {"all but the plug-in connected: no Not Connected list",
         {"Twister", "KK", "Web"},
         {},
         {},
         "Twister controller ✓, KK controller, Web controller",
         "Twister controller, KK controller, Web controller",
         ""},
    };
    for (const auto& c : cases) {
        DeviceMenuFixture fixture;
        for (const auto& name : c.assigned) fixture.assign(name, 0, TargetKind::systemVolume);
        for (const auto& name : c.connected) fixture.connect(name);
        for (const auto& name : c.windows) fixture.openWindow(name);
        const DeviceMenu menu = fixture.menu();
        EXPECT_EQ(listed(menu.shown), c.shown) << c.name;
        EXPECT_EQ(listed(menu.windowed), c.windowed) << c.name;
        EXPECT_EQ(listed(menu.others), c.others) << c.name;
        EXPECT_EQ(test::findEntry(menu.entries(), "Not Connected") != nullptr, !c.others.empty())
            << c.name;
    }
}

TEST(DeviceMenu, TheEntriesInOrderWithSectionsAndTheSetups) {
    DeviceMenuFixture fixture;
    fixture.connect("Twister");
    EXPECT_EQ(
        menuText(fixture.menu().entries()),
        (std::vector<std::string>{"# Show Here", "[x] Twister controller", "# Own Window",
                                  "[ ] Twister controller", "> Not Connected", "  KK controller",
                                  "  Web controller", "# Twister Setups", "Save as a Setup…"}));

    auto& setups = fixture.engine("Twister").setups();
    setups.saveSetup("Live & Loud");
    setups.saveSetup("Quiet");
    const DeviceMenu menu = fixture.menu();
    EXPECT_EQ(menu.setupsTitle, "Twister Setups");
    EXPECT_EQ(menuText(menu.entries()),
              (std::vector<std::string>{"# Show Here", "[x] Twister controller", "# Own Window",
                                        "[ ] Twister controller", "> Not Connected",
                                        "  KK controller", "  Web controller", "# Twister Setups",
                                        "[ ] Live && Loud", "[x] Quiet", "Manage Setups…"}))
        << "setup names have their \"&\" doubled for the menu";
    EXPECT_EQ(menu.setups.front().name, "Live & Loud") << "the value keeps the name as it is";
}

TEST(DeviceMenu, ChoicesFindTheControllerByShortNameAndRunOnce) {
    DeviceMenuFixture fixture;
    fixture.connect("Twister");
    fixture.connect("KK");
    std::vector<std::string> toggled;

    // Without a window toggle installed, window choices do nothing.
    choose(test::sectionRows(fixture.menu().entries(), "Own Window"), "KK controller");
    EXPECT_EQ(fixture.current(), "Twister");

    fixture.windows.toggle = [&](ControlEngine& engine) {
        toggled.push_back(engine.layout().shortName);
    };
    choose(test::sectionRows(fixture.menu().entries(), "Show Here"), "KK controller");
    EXPECT_EQ(fixture.current(), "KK");
    EXPECT_EQ(fixture.defaults.stringValue(std::string(DeviceManager::currentDeviceKey)), "KK");
    // The marked entry selects the same controller again and stays marked.
    choose(test::sectionRows(fixture.menu().entries(), "Show Here"), "KK controller");
    EXPECT_EQ(fixture.current(), "KK");
    EXPECT_EQ(listed(fixture.menu().shown), "Twister controller, KK controller ✓");

    // The Own Window entries and the Not Connected submenu open or close a window, once each.
    choose(test::sectionRows(fixture.menu().entries(), "Own Window"), "Twister controller");
    choose(fixture.menu().entries(), "Web controller");
    EXPECT_EQ(toggled, (std::vector<std::string>{"Twister", "Web"}));

    // A name that no longer names a controller does nothing.
    fixture.menu().actions.select("Gone");
    fixture.menu().actions.toggleWindow("Gone");
    EXPECT_EQ(fixture.current(), "KK");
    EXPECT_EQ(toggled.size(), 2u);
}

TEST(DeviceMenu, SetupChoicesSwitchTheShownControllerAndManageOpensItsPage) {
    DeviceMenuFixture fixture;
    auto& setups = fixture.engine("KK").setups();

    choose(fixture.menu("KK").entries(), "Save as a Setup…");
    const Uuid first = setups.saveSetup("First");
    const Uuid second = setups.saveSetup("Second");
    ASSERT_EQ(setups.activeSetupID(), second);

    choose(fixture.menu("KK").entries(), "First");
    EXPECT_EQ(setups.activeSetupID(), first);
    choose(fixture.menu("KK").entries(), "First");  // the marked one: nothing changes
    EXPECT_EQ(setups.activeSetupID(), first);
    EXPECT_EQ(fixture.engine("Twister").setups().activeSetupID(), std::nullopt);

    choose(fixture.menu("KK").entries(), "Manage Setups…");
    EXPECT_EQ(fixture.openedSettings, (std::vector<std::string>{"KK", "KK"}));
}

TEST(DeviceMenu, EqualityLooksAtTheShownDataOnly) {
    DeviceMenuFixture fixture;
    DeviceMenu first = fixture.menu();
    DeviceMenu second = fixture.menu();
    second.actions = {};
    EXPECT_EQ(first, second) << "the actions take no part";

    fixture.connect("KK");
    EXPECT_NE(first, fixture.menu());
    EXPECT_NE(fixture.menu("KK"), fixture.menu()) << "the title is the shown controller";
}

}  // namespace
}  // namespace veldrin::device_menu_tests
