#include "Veldrin/UI/Dashboard/DashboardContent.h"

#include <QWidget>

#include "Veldrin/UI/Dashboard/CurrentDevice.h"
#include "Veldrin/UI/Dashboard/DashboardMenus.h"
#include "Veldrin/UI/Dashboard/DashboardView.h"
#include "Veldrin/UI/Inspector/KnobInspectorView.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/ScenesMenu.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

// The header's three menus for the controller `engine`, filled each time one opens.
void installMenus(DashboardView::Setup& setup, const DashboardContentObjects& objects,
                  ControlEngine& engine) {
    if (!objects.devices || !objects.windows || !objects.loginItem) return;
    const DashboardMenus::Objects menuObjects{[&engine]() -> ControlEngine& { return engine; },
                                              *objects.devices,
                                              *objects.windows,
                                              objects.panel,
                                              objects.selection,
                                              *objects.loginItem,
                                              objects.zoom,
                                              nullptr};
    const auto callbacks = DashboardMenus::withQtDefaults(objects.menus, nullptr);
    setup.populateDeviceMenu = DashboardMenus::devicePopulator(menuObjects, callbacks);
    setup.populateScenesMenu = DashboardMenus::scenesPopulator(menuObjects, callbacks);
    setup.populateMoreMenu = DashboardMenus::morePopulator(menuObjects, callbacks);
    setup.scenesTooltip = [&engine] { return ScenesMenu::toolTip(engine); };
}

QWidget* makeView(const DashboardContentObjects& objects, ControlEngine& engine) {
    DashboardView::Setup setup{engine,       objects.panel,     objects.selection, objects.defaults,
                               objects.zoom, objects.clipboard, objects.labels};
    setup.devices = objects.devices;
    setup.showSettings = objects.showSettings;
    setup.quit = objects.quit;
    setup.newControllers = objects.newControllers;
    setup.uaCatalog = objects.uaCatalog;
    setup.liveDevice = objects.liveDevice;
    setup.showSettingsPage = objects.showSettingsPage;
    if (objects.showSettingsPage) {
        setup.openAddController = [show = objects.showSettingsPage] {
            show(SettingsPage::addController());
        };
    }
    if (InspectorAttention* attention = objects.attention) {
        setup.flagAttention = [attention](int id) { attention->flag(id); };
    }
    installMenus(setup, objects, engine);
    return new DashboardView(std::move(setup));
}

}  // namespace

QWidget* makeDashboardContent(const DashboardContentObjects& objects) {
    if (objects.followsCurrentDevice && objects.devices) {
        return new CurrentDevice(*objects.devices, [objects](ControlEngine& engine) {
            return makeView(objects, engine);
        });
    }
    return makeView(objects, objects.engine);
}

QWidget* makeInspectorContent(const DashboardContentObjects& objects) {
    if (!objects.attention) return new QWidget;
    auto make = [objects](ControlEngine& engine) -> QWidget* {
        return new KnobInspectorView({engine, objects.panel, objects.selection, *objects.attention,
                                      objects.clipboard, objects.labels, objects.defaults,
                                      objects.inspectorSlots});
    };
    if (objects.followsCurrentDevice && objects.devices) {
        return new CurrentDevice(*objects.devices, make);
    }
    return make(objects.engine);
}

}  // namespace veldrin
