#include "Veldrin/UI/Models/Shell/AppMenu.h"

namespace veldrin {
namespace {

AppMenu::Entry separator() {
    AppMenu::Entry entry;
    entry.isSeparator = true;
    return entry;
}

AppMenu::Entry item(std::string title, AppMenu::Action action,
                    std::optional<char> key = std::nullopt) {
    AppMenu::Entry entry;
    entry.title = std::move(title);
    entry.action = action;
    entry.key = key;
    return entry;
}

AppMenu::Entry windowItem(const AppMenu::Controller& controller, bool checked) {
    AppMenu::Entry entry =
        item(controller.shortName + " Window", AppMenu::Action::toggleDeviceWindow);
    entry.represented = controller.shortName;
    entry.checked = checked;
    return entry;
}

}  // namespace

std::vector<AppMenu::Entry> AppMenu::entries(const Inputs& inputs) {
    std::vector<Entry> menu;
    menu.push_back(item(inputs.panelShown ? "Hide Veldrin" : "Show Veldrin", Action::togglePanel));

    if (!inputs.offered.empty()) {
        menu.push_back(separator());
        for (const auto& device : inputs.offered) {
            Entry entry = item("Add " + device.name + "…", Action::addController);
            entry.represented = device.port;
            menu.push_back(std::move(entry));
        }
    }

    // Connected controllers, and disconnected ones whose window is open, are listed directly;
    // the other disconnected ones (never the plug-in's) go under "Not Connected".
    std::vector<Entry> listed;
    std::vector<Entry> notConnected;
    for (const auto& controller : inputs.controllers) {
        if (controller.connected || controller.windowShown) {
            listed.push_back(windowItem(controller, controller.windowShown));
        } else if (controller.configKey != kPluginConfigKey) {
            notConnected.push_back(windowItem(controller, false));
        }
    }
    if (!listed.empty()) {
        menu.push_back(separator());
        menu.insert(menu.end(), listed.begin(), listed.end());
    }
    if (!notConnected.empty()) {
        Entry entry = item("Not Connected", Action::none);
        entry.submenu = std::move(notConnected);
        menu.push_back(std::move(entry));
    }

    menu.push_back(separator());
    menu.push_back(item("Settings…", Action::openSettings, ','));
    menu.push_back(item("Welcome Guide", Action::showWelcome));
    menu.push_back(item("About Veldrin", Action::showAbout));
    menu.push_back(item("Save Diagnostic Report", Action::saveDiagnosticReport));
    if (inputs.hasUpdater) {
        Entry entry = item("Check for Updates…", Action::checkForUpdates);
        entry.enabled = inputs.canCheckForUpdates;
        menu.push_back(std::move(entry));
    }
    menu.push_back(separator());
    menu.push_back(item("Quit Veldrin", Action::quit, 'q'));
    return menu;
}

}  // namespace veldrin
