#include "Veldrin/UI/Settings/SettingsPanes.h"

#include "Veldrin/UI/Settings/ControllerSettingsPane.h"
#include "Veldrin/UI/Settings/PermissionsSettingsPane.h"

namespace veldrin {

SettingsPaneRegistry builtInSettingsPanes() {
    SettingsPaneRegistry panes;
    panes.add(SettingsPage::Case::permissions,
              [](const SettingsContext& context, const SettingsPage&) -> QWidget* {
                  return new PermissionsSettingsPane(PermissionsModel::systemRows(context.keys),
                                                     context.scheduler);
              });
    panes.add(SettingsPage::Case::controller,
              [](const SettingsContext& context, const SettingsPage&) -> QWidget* {
                  return context.engine ? new ControllerSettingsPane(context) : nullptr;
              });
    return panes;
}

}  // namespace veldrin
