#include "Veldrin/UI/Models/Dashboard/DeviceMenu.h"

#include <utility>

#include "Veldrin/UI/Models/Dashboard/DeviceWindows.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin {
namespace {

bool isDisconnected(const ControlEngine& engine) {
    return !engine.connection()->isConnected();
}

}  // namespace

DeviceMenu DeviceMenu::make(ControlEngine& engine, DeviceManager& devices, DeviceWindows& windows,
                            std::function<void(const std::string&)> openControllerSettings) {
    DeviceMenu menu;
    const std::string shortName = engine.layout().shortName;
    menu.title = shortName;

    const ControlEngine* current = &devices.current();
    for (const ControlEngine* shown : devices.panelDevices()) {
        std::string title = shown->layout().deviceName;
        if (isDisconnected(*shown)) title += " (not connected)";
        menu.shown.push_back({shown->layout().shortName, std::move(title), shown == current});
    }

    const auto& open = *windows.open();
    for (const ControlEngine* offered : devices.available()) {
        const std::string& name = offered->layout().shortName;
        const bool hasWindow = open.contains(name);
        if (offered->isConnected() || hasWindow) {
            menu.windowed.push_back({name, offered->layout().deviceName, hasWindow});
        }
    }

    for (const ControlEngine* other : *devices.engines()) {
        const auto& layout = other->layout();
        if (isDisconnected(*other) && layout.configKey != kPluginConfigKey &&
            !open.contains(layout.shortName)) {
            menu.others.push_back({layout.shortName, layout.deviceName, false});
        }
    }

    menu.setupsTitle = shortName + " Setups";
    const auto active = engine.setups().activeSetupID();
    for (const DeviceSetup& setup : *engine.setups().setupList()) {
        menu.setups.push_back({setup.id, setup.name, active == setup.id});
    }
    menu.manageTitle = menu.setups.empty() ? "Save as a Setup…" : "Manage Setups…";

    DeviceManager* manager = &devices;
    DeviceWindows* windowList = &windows;
    ControlEngine* shownEngine = &engine;
    menu.actions.select = [manager](const std::string& name) {
        if (ControlEngine* chosen = manager->engineNamed(name)) manager->select(*chosen);
    };
    menu.actions.toggleWindow = [manager, windowList](const std::string& name) {
        ControlEngine* chosen = manager->engineNamed(name);
        if (chosen && windowList->toggle) windowList->toggle(*chosen);
    };
    menu.actions.switchSetup = [shownEngine](const Uuid& id) {
        shownEngine->setups().switchToSetup(id);
    };
    menu.actions.manageSetups = [open = std::move(openControllerSettings), shortName] {
        if (open) open(shortName);
    };
    return menu;
}

std::vector<MenuEntry> DeviceMenu::entries() const {
    std::vector<MenuEntry> rows;
    // Each choice runs its action once with the entry's name, whatever its mark.
    const auto controllerToggle = [](const Entry& entry, const auto& action) {
        return MenuEntry::toggle(menuLiteral(entry.title), entry.isOn, [action, name = entry.name] {
            if (action) action(name);
        });
    };

    rows.push_back(MenuEntry::section("Show Here"));
    for (const Entry& entry : shown) rows.push_back(controllerToggle(entry, actions.select));

    rows.push_back(MenuEntry::section("Own Window"));
    for (const Entry& entry : windowed) {
        rows.push_back(controllerToggle(entry, actions.toggleWindow));
    }
    if (!others.empty()) {
        std::vector<MenuEntry> notConnected;
        for (const Entry& entry : others) {
            notConnected.push_back(MenuEntry::button(
                menuLiteral(entry.title), [action = actions.toggleWindow, name = entry.name] {
                    if (action) action(name);
                }));
        }
        rows.push_back(MenuEntry::menu("Not Connected", std::move(notConnected)));
    }

    rows.push_back(MenuEntry::section(setupsTitle));
    for (const Setup& setup : setups) {
        rows.push_back(MenuEntry::toggle(menuLiteral(setup.name), setup.isActive,
                                         [action = actions.switchSetup, id = setup.id] {
                                             if (action) action(id);
                                         }));
    }
    rows.push_back(MenuEntry::button(manageTitle, actions.manageSetups));
    return rows;
}

bool operator==(const DeviceMenu& a, const DeviceMenu& b) {
    return a.title == b.title && a.shown == b.shown && a.windowed == b.windowed &&
           a.others == b.others && a.setupsTitle == b.setupsTitle && a.setups == b.setups &&
           a.manageTitle == b.manageTitle;
}

}  // namespace veldrin
