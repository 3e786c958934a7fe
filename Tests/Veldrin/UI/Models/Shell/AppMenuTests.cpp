#include "Veldrin/UI/Models/Shell/AppMenu.h"

#include <gtest/gtest.h>

namespace veldrin::app_menu_tests {
namespace {

using Action = AppMenu::Action;

// "title" per entry, "-" for a separator, "title [x]" when checked, "title {a, b}" for a submenu.
std::vector<std::string> titles(const std::vector<AppMenu::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        if (entry.isSeparator) {
            out.push_back("-");
            continue;
        }
        std::string line = entry.title;
        if (entry.checked) line += " [x]";
        if (!entry.submenu.empty()) {
            line += " {";
            for (std::size_t i = 0; i < entry.submenu.size(); ++i) {
                line += (i ? ", " : "") + entry.submenu[i].title;
                if (entry.submenu[i].checked) line += " [x]";
            }
            line += "}";
        }
        out.push_back(line);
    }
    return out;
}

const AppMenu::Entry& find(const std::vector<AppMenu::Entry>& entries, const std::string& title) {
    for (const auto& entry : entries) {
        if (entry.title == title) return entry;
    }
    static const AppMenu::Entry missing;
    ADD_FAILURE() << "no entry " << title;
    return missing;
}

TEST(AppMenu, ListsConnectedAndWindowedControllersAboveTheNotConnectedOnes) {
    AppMenu::Inputs inputs;
    inputs.panelShown = true;
    inputs.offered = {{"nanoKONTROL2", "nanoKONTROL2 _ CTRL"}};
    inputs.controllers = {
        {"Twister", "VeldrinCore.config.v1", true, false},
        {"SL MkIII", "VeldrinCore.config.slmk3.v1", false, true},  // windowed, disconnected
        {"KK", "VeldrinCore.config.kk.v1", false, false},
        {"Plug-in", AppMenu::kPluginConfigKey, false, false},  // never "Not Connected"
        {"Web", "VeldrinCore.config.web.v1", true, true},
    };
    const auto menu = AppMenu::entries(inputs);
    EXPECT_EQ(titles(menu), (std::vector<std::string>{
                                "Hide Veldrin", "-", "Add nanoKONTROL2…", "-", "Twister Window",
                                "SL MkIII Window [x]", "Web Window [x]",
                                "Not Connected {KK Window}", "-", "Settings…", "Welcome Guide",
                                "About Veldrin", "Save Diagnostic Report", "-", "Quit Veldrin"}));

    const auto& add = find(menu, "Add nanoKONTROL2…");
    EXPECT_EQ(add.action, Action::addController);
    EXPECT_EQ(add.represented, "nanoKONTROL2 _ CTRL");
    const auto& window = find(menu, "SL MkIII Window");
    EXPECT_EQ(window.action, Action::toggleDeviceWindow);
    EXPECT_EQ(window.represented, "SL MkIII");
    const auto& notConnected = find(menu, "Not Connected");
    EXPECT_EQ(notConnected.action, Action::none);
    EXPECT_EQ(notConnected.submenu.at(0).represented, "KK");
    EXPECT_EQ(notConnected.submenu.at(0).action, Action::toggleDeviceWindow);
    EXPECT_EQ(find(menu, "Settings…").key, ',');
    EXPECT_EQ(find(menu, "Settings…").action, Action::openSettings);
    EXPECT_EQ(find(menu, "Quit Veldrin").key, 'q');
    EXPECT_EQ(find(menu, "Quit Veldrin").action, Action::quit);
    EXPECT_EQ(find(menu, "Hide Veldrin").action, Action::togglePanel);
}

TEST(AppMenu, LeavesOutEmptySectionsAndTheUpdateCheckWithoutAnUpdater) {
    AppMenu::Inputs inputs;
    inputs.controllers = {{"Plug-in", AppMenu::kPluginConfigKey, false, false}};
    EXPECT_EQ(
        titles(AppMenu::entries(inputs)),
        (std::vector<std::string>{"Show Veldrin", "-", "Settings…", "Welcome Guide",
                                  "About Veldrin", "Save Diagnostic Report", "-", "Quit Veldrin"}));

    inputs.hasUpdater = true;
    const auto withUpdater = AppMenu::entries(inputs);
    const auto& check = find(withUpdater, "Check for Updates…");
    EXPECT_FALSE(check.enabled) << "disabled, not hidden, while no check can run";
}

}  // namespace
}  // namespace veldrin::app_menu_tests
