#include <QVBoxLayout>
#include <QWidget>

#include "Veldrin/UI/Settings/AccessibilitySection.h"
#include "Veldrin/UI/Settings/AppLinkSection.h"
#include "Veldrin/UI/Settings/AppMetersSection.h"
#include "Veldrin/UI/Settings/ControlSectionRegistry.h"
#include "Veldrin/UI/Settings/DAWSettingsSections.h"
#include "Veldrin/UI/Settings/HueSettingsSections.h"
#include "Veldrin/UI/Settings/LiveSettingsSections.h"
#include "Veldrin/UI/Settings/MIDIPortSection.h"
#include "Veldrin/UI/Settings/OBSSettingsSections.h"
#include "Veldrin/UI/Settings/RadioRA2SettingsSections.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SmartControlsSection.h"
#include "Veldrin/UI/Settings/UAConsoleSettingsSections.h"

namespace veldrin {

namespace {

QWidget* appMeters(const SettingsContext& context) {
    return new AppMetersSection(context.defaults, context.clients.appAudio, context.scheduler);
}

// Smart Controls above Mackie Control, one form's spacing apart.
QWidget* logic(const SettingsContext& context) {
    const SettingsClients& clients = context.clients;
    if (!context.devices || !clients.virtualPort || !clients.mackie) return nullptr;
    auto* both = new QWidget;
    auto* column = new QVBoxLayout(both);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingsForm::kSectionSpacing);
    column->addWidget(new SmartControlsSection(*context.devices, *clients.virtualPort));
    column->addWidget(new DAWSettingsSections(*clients.mackie));
    return both;
}

QWidget* live(const SettingsContext& context) {
    const SettingsClients& clients = context.clients;
    if (!context.devices || !clients.live || !clients.liveScript) return nullptr;
    return new LiveSettingsSections(
        LiveSettingsModel::Services{*clients.live, *context.devices, *clients.liveScript, {}});
}

}  // namespace

ControlSectionRegistry builtInControlSections() {
    using Context = const SettingsContext&;
    ControlSectionRegistry sections;
    sections.add(ControlPage::systemVolume, appMeters);
    sections.add(ControlPage::mediaApps, appMeters);
    sections.add(ControlPage::uaConsole, [](Context context) -> QWidget* {
        const SettingsClients& clients = context.clients;
        if (!context.engine || !clients.uaCatalog || !clients.uaImport) return nullptr;
        return new UAConsoleSettingsSections(
            {*context.engine, *clients.uaCatalog, *clients.uaImport, clients.workspace});
    });
    sections.add(ControlPage::live, live);
    sections.add(ControlPage::daw, logic);
    sections.add(ControlPage::hue, [](Context context) -> QWidget* {
        if (!context.engine || !context.hue) return nullptr;
        return new HueSettingsSections(
            {*context.engine, *context.hue, context.defaults, context.devices});
    });
    sections.add(ControlPage::radioRA2, [](Context context) -> QWidget* {
        if (!context.engine || !context.clients.radioRA2) return nullptr;
        return new RadioRA2SettingsSections({*context.engine, *context.clients.radioRA2});
    });
    sections.add(ControlPage::obs, [](Context context) -> QWidget* {
        if (!context.engine || !context.clients.obs) return nullptr;
        return new OBSSettingsSections(
            {*context.engine, *context.clients.obs, context.clients.workspace});
    });
    sections.add(ControlPage::midi, [](Context context) -> QWidget* {
        return new MIDIPortSection(context.clients.virtualPort);
    });
    sections.add(ControlPage::appLink, [](Context context) -> QWidget* {
        return context.clients.appLink ? new AppLinkSection(*context.clients.appLink) : nullptr;
    });
    sections.add(ControlPage::keyboard, [](Context context) -> QWidget* {
        return new AccessibilitySection(context.keys, context.scheduler);
    });
    return sections;
}

}  // namespace veldrin
