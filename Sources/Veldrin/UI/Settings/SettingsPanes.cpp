#include "Veldrin/UI/Settings/SettingsPanes.h"

#include <memory>

#include "Veldrin/UI/Settings/AddControllerPane.h"
#include "Veldrin/UI/Settings/AppearanceSettingsPane.h"
#include "Veldrin/UI/Settings/ControlSectionRegistry.h"
#include "Veldrin/UI/Settings/ControlSettingsPane.h"
#include "Veldrin/UI/Settings/ControllerSettingsPane.h"
#include "Veldrin/UI/Settings/EditControllerPane.h"
#include "Veldrin/UI/Settings/GeneralSettingsPane.h"
#include "Veldrin/UI/Settings/PermissionsSettingsPane.h"
#include "Veldrin/UI/Settings/SnapshotsSettingsPane.h"
#include "Veldrin/UI/Settings/WebPagesSection.h"

namespace veldrin {

SettingsPaneRegistry builtInSettingsPanes() {
    using Context = const SettingsContext&;
    using Page = const SettingsPage&;
    SettingsPaneRegistry panes;
    panes.add(SettingsPage::Case::permissions, [](Context context, Page) -> QWidget* {
        return new PermissionsSettingsPane(PermissionsModel::systemRows(context.keys),
                                           context.scheduler);
    });
    panes.add(SettingsPage::Case::general, [](Context context, Page) -> QWidget* {
        QWidget* webPages = context.web ? new WebPagesSection(*context.web) : nullptr;
        return new GeneralSettingsPane(context.loginItem, context.defaults, webPages);
    });
    panes.add(SettingsPage::Case::appearance, [](Context context, Page) -> QWidget* {
        return new AppearanceSettingsPane(context.defaults, context.applyAppearance);
    });
    panes.add(SettingsPage::Case::scenes, [](Context context, Page) -> QWidget* {
        return new SnapshotsSettingsPane(context.devices);
    });
    auto sections = std::make_shared<const ControlSectionRegistry>(builtInControlSections());
    panes.add(SettingsPage::Case::control, [sections](Context context, Page page) -> QWidget* {
        return new ControlSettingsPane(context, *page.controlPage(), *sections);
    });
    panes.add(SettingsPage::Case::controller,
              [](const SettingsContext& context, const SettingsPage&) -> QWidget* {
                  return context.engine ? new ControllerSettingsPane(context) : nullptr;
              });
    // Both need a learner of their own; without one they show their stand-ins.
    panes.add(SettingsPage::Case::addController, [](Context context, Page) -> QWidget* {
        if (!context.controllerSetup.makeLearner) return nullptr;
        return new AddControllerPane(context);
    });
    panes.add(SettingsPage::Case::editController, [](Context context, Page) -> QWidget* {
        if (!context.engine || !context.controllerSetup.makeLearner) return nullptr;
        return new EditControllerPane(context);
    });
    return panes;
}

}  // namespace veldrin
