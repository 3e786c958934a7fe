#include "Veldrin/UI/Shell/StatusItemController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

#include "Platform/XKeyboardLayout.h"
#include "Veldrin/UI/Dashboard/DashboardContent.h"
#include "Veldrin/UI/Dashboard/DashboardPanel.h"
#include "Veldrin/UI/Dashboard/DashboardWindow.h"
#include "Veldrin/UI/Displays/CheatSheet.h"
#include "Veldrin/UI/Inspector/KeyEventMonitor.h"
#include "Veldrin/UI/Models/Common/AutomaticLabel.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Dashboard/AutoMapKind.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/DeviceWindows.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"
#include "Veldrin/UI/Models/Shell/HuePairingWriter.h"
#include "Veldrin/UI/Models/Shell/KindLabels.h"
#include "Veldrin/UI/Models/Shell/LabelRefresher.h"
#include "Veldrin/UI/Models/Shell/LaunchRestore.h"
#include "Veldrin/UI/Models/Shell/LoginItem.h"
#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"
#include "Veldrin/UI/Models/Shell/NetworkSettingsFollower.h"
#include "Veldrin/UI/Models/Shell/NewControllerOffer.h"
#include "Veldrin/UI/Models/Shell/StartupSequence.h"
#include "Veldrin/UI/Models/Shell/StatusItemClicks.h"
#include "Veldrin/UI/Models/Shell/WelcomeModel.h"
#include "Veldrin/UI/Settings/SettingsPanes.h"
#include "Veldrin/UI/Settings/SettingsWindowController.h"
#include "Veldrin/UI/Shell/AboutDialog.h"
#include "Veldrin/UI/Shell/QuitShortcuts.h"
#include "Veldrin/UI/Shell/WelcomeWindow.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"

namespace veldrin {

// One dashboard window with what it alone owns.
struct StatusItemController::Window {
    ControlEngine* engine = nullptr;
    std::unique_ptr<PanelState> panelState;
    std::unique_ptr<KnobSelection> selection;
    std::unique_ptr<InspectorAttention> attention;
    std::unique_ptr<DashboardWindow> window;
};

namespace {

// The names the neighbours are reported and answered by.
constexpr const char* kDashboard = "The dashboard";
constexpr const char* kWelcomeGuide = "The welcome guide";
constexpr const char* kDiagnosticReport = "Saving a diagnostic report";
constexpr const char* kUpdates = "Checking for updates";
constexpr const char* kRescan = "Rescanning MIDI devices";

std::vector<std::string> names(const auto& items) {
    std::vector<std::string> result;
    result.reserve(items.size());
    for (const auto& item : items) result.push_back(item.name);
    return result;
}

}  // namespace

std::string StatusItemController::notAvailableSentence(const std::string& name) {
    return name + " isn't available in this version of Veldrin.";
}

StatusItemController::StatusItemController(ShellServices services, std::unique_ptr<TrayItem> tray)
    : services_(std::move(services)),
      tray_(std::move(tray)),
      faceZoom_(std::make_unique<FaceZoom>(services_.defaults)),
      clipboard_(std::make_unique<KnobClipboard>()),
      keyRecorder_(std::make_unique<KeyRecorder>(
          KeyEventMonitor::maker(std::make_shared<const XKeyboardLayout>()))),
      deviceWindowList_(std::make_unique<DeviceWindows>(services_.defaults)),
      noLabels_(std::make_unique<LabelSources>()),
      appMenu_(std::make_unique<QMenu>()) {
    showNotice = [](const std::string& sentence) {
        QMessageBox::information(nullptr, QStringLiteral("Veldrin"),
                                 QString::fromStdString(sentence));
    };
    quit = [] { QCoreApplication::exit(0); };
    quitShortcuts_ = std::make_unique<QuitShortcuts>([this] {
        if (quit) quit();
    });
    if (services_.loginService) loginItem_ = std::make_unique<LoginItem>(*services_.loginService);
    if (services_.midi) {
        newControllers_ = std::make_unique<NewControllerOffer>(
            services_.defaults, services_.scheduler, *services_.midi);
    }
    makeSettingsWindow();
    reportMissingPieces();

    if (services_.setEditOnMac) {
        std::weak_ptr<bool> alive = alive_;
        services_.setEditOnMac([this, alive](ControlEngine& engine, std::int64_t slot) {
            if (alive.lock()) editOnMac(engine, slot);
        });
    }
    makeMenuBarWindow();
    deviceWindowList_->toggle = [this](ControlEngine& engine) { toggleWindow(engine); };

    DeviceManager* devices = services_.devices;
    if (devices) {
        for (ControlEngine* engine : *devices->engines()) label(*engine);
    }
    watchOutsideNames();
    if (devices) {
        for (ControlEngine* engine : *devices->engines()) followEngine(*engine);
    }
    wireHue();
    if (devices && services_.applyConnectionSettings) {
        networkFollower_ = std::make_unique<NetworkSettingsFollower>(
            devices->main(), services_.applyConnectionSettings);
    }
    if (devices && services_.hue)
        services_.hue->loadResources(devices->main().config().network, false);

    if (tray_) {
        tray_->onClick = [this](const TrayItem::Click& click) { trayClicked(click); };
        tray_->setContextMenu(appMenu_.get());
        connect(appMenu_.get(), &QMenu::aboutToShow, this, [this] { fillAppMenu(*appMenu_); });
    }
    if (devices) {
        devices->onEngineAdded = [this](ControlEngine& engine) { setUpAdded(engine); };
    }
    wireIcon();
    restoreAtLaunch();
}

StatusItemController::~StatusItemController() {
    if (services_.devices) services_.devices->onEngineAdded = nullptr;
    if (services_.hue) {
        services_.hue->onPaired = nullptr;
        services_.hue->onLearnedFingerprint = nullptr;
    }
    if (services_.setEditOnMac) services_.setEditOnMac(nullptr);
}

// Each piece this build or run lacks is said once, at launch.
void StatusItemController::reportMissingPieces() {
    const std::vector<std::pair<const char*, bool>> pieces{
        {"The controllers", services_.devices != nullptr},
        {"The Hue client", services_.hue != nullptr},
        {"The OBS and RadioRA 2 clients", static_cast<bool>(services_.applyConnectionSettings)},
        {"The Mackie Control emulation", services_.mackie != nullptr},
        {"The Live link", services_.live != nullptr},
        {"Importing shared files", services_.importer != nullptr},
        {"The knob HUD", static_cast<bool>(services_.makeKnobHUD)},
        {"The wheel overlay", static_cast<bool>(services_.makeWheelOverlay)},
        {"The Mackie display", static_cast<bool>(services_.watchDAWDisplay)},
        {"Offering new controllers", services_.midi != nullptr},
        {kDiagnosticReport, static_cast<bool>(services_.saveDiagnosticReport)},
        {kRescan, static_cast<bool>(services_.rescanMIDI)},
        {"The web server", static_cast<bool>(services_.setEditOnMac)},
    };
    for (const auto& [name, present] : pieces) {
        if (present || !reported_.insert(name).second) continue;
        services_.logger.notice("{}", publicText(notAvailableSentence(name)));
    }
}

void StatusItemController::notAvailable(const std::string& name) {
    const std::string sentence = notAvailableSentence(name);
    services_.logger.notice("{}", publicText(sentence));
    if (showNotice) showNotice(sentence);
}

std::unique_ptr<StatusItemController::Window> StatusItemController::makeWindow(
    ControlEngine& engine, bool isDevice) {
    auto window = std::make_unique<Window>();
    window->engine = &engine;
    const std::optional<std::string> name =
        isDevice ? std::optional<std::string>(engine.layout().shortName) : std::nullopt;
    window->panelState =
        std::make_unique<PanelState>(services_.defaults, name, services_.uaChannelCount);
    window->selection = std::make_unique<KnobSelection>(services_.defaults, name);
    window->attention = std::make_unique<InspectorAttention>(services_.scheduler);
    DashboardContentObjects objects{engine,
                                    *window->panelState,
                                    *window->selection,
                                    *faceZoom_,
                                    *clipboard_,
                                    services_.labels ? *services_.labels : *noLabels_,
                                    services_.defaults};
    objects.devices = services_.devices;
    objects.windows = deviceWindowList_.get();
    objects.loginItem = loginItem_.get();
    objects.menus = menuCallbacks();
    objects.showSettings = [this] { openSettings(std::nullopt); };
    objects.showSettingsPage = [this](const SettingsPage& page) { openSettings(page); };
    objects.newControllers = newControllers_.get();
    objects.uaCatalog = services_.uaCatalog;
    if (AbletonLive* live = services_.live) {
        objects.liveDevice = [live]() -> std::optional<std::string> {
            if (!*live->isConnected) return std::nullopt;
            if (live->deviceName->empty()) return std::string();
            if (live->deviceTrackName->empty()) return *live->deviceName;
            return *live->deviceTrackName + " · " + *live->deviceName;
        };
    }
    objects.quit = [this] {
        if (quit) quit();
    };
    objects.followsCurrentDevice = !isDevice;
    objects.attention = window->attention.get();
    objects.keyRecorder = keyRecorder_.get();
    if (services_.inspectorSlots) {
        objects.inspectorSlots =
            services_.inspectorSlots([this](const SettingsPage& page) { openSettings(page); },
                                     *keyRecorder_, services_.uaLearnWriter);
    }

    DashboardWindow::Setup setup;
    setup.role = isDevice ? DashboardWindow::Role::device : DashboardWindow::Role::menuBar;
    setup.shortName = engine.layout().shortName;
    setup.hasFace = engine.layout().face.has_value();
    setup.defaults = &services_.defaults;
    setup.panelState = window->panelState.get();
    setup.selection = window->selection.get();
    setup.faceZoom = faceZoom_.get();
    setup.dashboard = makeDashboardContent(objects);
    setup.inspector = makeInspectorContent(objects);
    if (!isDevice && !tray_) {
        // Without a tray the panel is an ordinary window carrying the app's menu bar.
        menuBar_ = new QMenuBar;
        setup.menuBar = menuBar_;
    }
    if (tray_) setup.trayIcon = [this] { return tray_->geometry(); };
    setup.isShifted = [enginePointer = &engine] { return enginePointer->isShifted(); };
    setup.stopKeyRecording = [recorder = keyRecorder_.get()] { recorder->stop(); };
    setup.reduceMotion = [] { return false; };
    window->window = std::make_unique<DashboardWindow>(std::move(setup));
    return window;
}

void StatusItemController::makeMenuBarWindow() {
    DeviceManager* devices = services_.devices;
    if (!devices) return;
    menuBarWindow_ = makeWindow(devices->current(), false);
    std::weak_ptr<bool> alive = alive_;
    menuBarWindow_->window->onVisibilityChange = [this, alive](bool shown) {
        if (alive.lock() && services_.devices) services_.devices->setPanelVisible(shown);
    };
    if (!tray_) {
        menuBarWindow_->panelState->setPinned(true);
        menuBar_->addMenu(appMenu_.get())->setText(QStringLiteral("Veldrin"));
        connect(appMenu_.get(), &QMenu::aboutToShow, this, [this] { fillAppMenu(*appMenu_); });
    }
}

void StatusItemController::setMenuBarMenus(std::vector<QMenu*> menus) {
    if (!menuBar_) return;
    for (QMenu* menu : menus) menuBar_->addMenu(menu);
}

// Unnamed controls are named from their targets with the outside names this build has; once
// the wiring is gone (quitting), by their kinds.
void StatusItemController::label(ControlEngine& engine) {
    const LabelSources* labels = services_.labels ? services_.labels : noLabels_.get();
    std::weak_ptr<bool> alive = alive_;
    engine.setControlLabel([labels, alive, enginePointer = &engine](const EncoderMapping& mapping) {
        if (!alive.lock()) return std::string(fallbackKindLabel(mapping.kind));
        return automaticLabel(mapping, *labels, enginePointer);
    });
}

// Logic's strip names (per surface) and Live's track and parameter names: every engine
// recomputes its labels once per actual change, never for the names at launch.
void StatusItemController::watchOutsideNames() {
    labelRefresher_ =
        std::make_unique<LabelRefresher>(services_.scheduler, [this] { refreshAllLabels(); });
    if (MackieControl* mackie = services_.mackie) {
        for (int unit = 0; unit < MackieControl::unitCount; ++unit) {
            auto& strips = mackie->surface(unit).strips;
            const std::string source = "mackie." + std::to_string(unit);
            labelRefresher_->namesChanged(source, names(*strips));
            subscriptions_.push_back(strips.changed.connect([this, source](const auto& value) {
                labelRefresher_->namesChanged(source, names(value));
            }));
        }
    }
    if (AbletonLive* live = services_.live) {
        labelRefresher_->namesChanged("live.parameters", names(*live->parameters));
        labelRefresher_->namesChanged("live.tracks", names(*live->tracks));
        subscriptions_.push_back(live->parameters.changed.connect([this](const auto& value) {
            labelRefresher_->namesChanged("live.parameters", names(value));
        }));
        subscriptions_.push_back(live->tracks.changed.connect([this](const auto& value) {
            labelRefresher_->namesChanged("live.tracks", names(value));
        }));
    }
}

// Every engine of the moment, those added after launch included.
void StatusItemController::refreshAllLabels() {
    if (!services_.devices) return;
    for (ControlEngine* engine : *services_.devices->engines()) engine->labelsChanged();
}

// The knob HUD, the wheel overlay and the Mackie display follow each engine.
void StatusItemController::followEngine(ControlEngine& engine) {
    if (services_.makeKnobHUD) {
        std::weak_ptr<bool> alive = alive_;
        const std::size_t hud = huds_.size();
        huds_.push_back(services_.makeKnobHUD(
            engine, [this, alive, hud](const std::optional<std::string>& title) {
                if (alive.lock()) showTitle(hud, title);
            }));
    }
    if (services_.makeWheelOverlay) wheelOverlays_.push_back(services_.makeWheelOverlay(engine));
}

// A knob change as the tray icon's tooltip; without a tray, as the panel window's title. The
// title belongs to the HUD that showed it last: an earlier one's time running out leaves it.
void StatusItemController::showTitle(std::size_t hud, const std::optional<std::string>& title) {
    if (!title && titleOwner_ != hud) return;
    titleOwner_ = title ? std::optional<std::size_t>(hud) : std::nullopt;
    if (tray_) {
        tray_->setTitle(title);
        return;
    }
    // The panel's own title is empty.
    if (menuBarWindow_) {
        menuBarWindow_->window->panel()->setWindowTitle(QString::fromStdString(title.value_or("")));
    }
}

void StatusItemController::setUpAdded(ControlEngine& engine) {
    label(engine);
    followEngine(engine);
    if (services_.watchDAWDisplay) services_.watchDAWDisplay(engine);
    // An added engine's connection values redraw the icon each time (no duplicates removed),
    // its present one included.
    std::weak_ptr<bool> alive = alive_;
    const auto redraw = [this, alive] {
        std::erase_if(pending_, [](const Task& task) { return !task.isActive(); });
        pending_.push_back(services_.scheduler.after(0, [this, alive] {
            if (alive.lock()) drawIcon(anyConnected());
        }));
    };
    subscriptions_.push_back(
        engine.connection().changed.connect([redraw](const auto&) { redraw(); }));
    redraw();
}

// A new pairing becomes five changes of the main engine's connection settings; a fingerprint
// learned later is written only when none is stored.
void StatusItemController::wireHue() {
    HueBridgeClient* hue = services_.hue;
    if (!hue || !services_.devices) return;
    ControlEngine* main = &services_.devices->main();
    hue->onPaired = [main](const HueBridgeInfo& bridge, const std::string& appKey,
                           const std::optional<std::string>& fingerprint) {
        HuePairingWriter::paired(*main, bridge, appKey, fingerprint);
    };
    hue->onLearnedFingerprint = [main](const std::string& fingerprint) {
        HuePairingWriter::learnedFingerprint(*main, fingerprint);
    };
}

// The icon shows whether any controller is connected, in the chosen style: redrawn when that
// flag changes (on a later turn of the loop, duplicates removed) and when the style changes.
void StatusItemController::wireIcon() {
    if (services_.devices) {
        for (ControlEngine* engine : *services_.devices->engines()) {
            subscriptions_.push_back(
                engine->connection().changed.connect([this](const auto&) { connectionChanged(); }));
        }
    }
    connectionChanged();
    subscriptions_.push_back(services_.defaults.changed.connect([this](const std::string& key) {
        if (key == MenuBarIcon::kStyleKey) drawIcon(anyConnected());
    }));
}

void StatusItemController::connectionChanged() {
    std::erase_if(pending_, [](const Task& task) { return !task.isActive(); });
    pending_.push_back(services_.scheduler.after(0, [this] {
        const bool connected = anyConnected();
        if (iconConnected_ == connected) return;
        iconConnected_ = connected;
        drawIcon(connected);
    }));
}

bool StatusItemController::anyConnected() const {
    return services_.devices && services_.devices->isAnyControllerConnected();
}

void StatusItemController::drawIcon(bool connected) {
    if (!tray_) return;
    tray_->setIcon(MenuBarIcon::drawing(connected, MenuBarIcon::currentStyle(services_.defaults)));
}

ControlEngine* StatusItemController::focusedEngine() const {
    if (!services_.devices) return nullptr;
    const QWidget* active = QApplication::activeWindow();
    if (active) {
        for (const auto& [key, window] : deviceWindows_) {
            const DashboardWindow& dashboard = *window->window;
            if (active == dashboard.panel() || active == dashboard.inspectorPanel()) {
                return window->engine;
            }
        }
    }
    return &services_.devices->current();
}

DashboardWindow* StatusItemController::menuBarWindow() const {
    return menuBarWindow_ ? menuBarWindow_->window.get() : nullptr;
}

DashboardWindow* StatusItemController::deviceWindow(const std::string& windowKey) const {
    const auto found = deviceWindows_.find(windowKey);
    return found == deviceWindows_.end() ? nullptr : found->second->window.get();
}

bool StatusItemController::isPanelShown() const {
    return menuBarWindow_ && menuBarWindow_->window->isShown();
}

void StatusItemController::showPanel() {
    if (!menuBarWindow_) {
        notAvailable(kDashboard);
        return;
    }
    menuBarWindow_->window->show();
}

void StatusItemController::trayClicked(const TrayItem::Click& click) {
    StatusItemClicks::Situation situation;
    situation.panelShown = isPanelShown();
    if (services_.devices) {
        situation.panelDevicesEmpty = services_.devices->panelDevices().empty();
    }
    for (const auto& [key, window] : deviceWindows_) {
        if (window->window->isShown()) situation.anyDeviceWindowShown = true;
    }
    if (menuBarWindow_) {
        const auto lastAutoClose = menuBarWindow_->window->lastAutoClose();
        if (lastAutoClose != std::chrono::steady_clock::time_point{}) {
            const auto now = std::chrono::steady_clock::now();
            situation.now = 0;
            situation.lastAutoClose = -std::chrono::duration<double>(now - lastAutoClose).count();
        }
    }
    switch (StatusItemClicks::outcome({click.isRightButton, click.withControl}, situation)) {
        case StatusItemClicks::Outcome::showAppMenu:
            fillAppMenu(*appMenu_);
            if (tray_) tray_->popUp(*appMenu_);
            break;
        case StatusItemClicks::Outcome::closePanel:
            menuBarWindow_->window->hide();
            break;
        case StatusItemClicks::Outcome::raiseWindows:
            for (const auto& [key, window] : deviceWindows_) {
                if (window->window->isShown()) window->window->show();
            }
            break;
        case StatusItemClicks::Outcome::showPanel:
            showPanel();
            break;
        case StatusItemClicks::Outcome::nothing:
            break;
    }
}

void StatusItemController::toggleWindow(ControlEngine& engine) {
    const std::string key = engine.layout().shortName;
    auto found = deviceWindows_.find(key);
    if (found != deviceWindows_.end() && found->second->window->isShown()) {
        found->second->window->hide();
        return;
    }
    if (found == deviceWindows_.end()) {
        auto window = makeWindow(engine, true);
        std::weak_ptr<bool> alive = alive_;
        window->window->onVisibilityChange = [this, alive, key](bool shown) {
            if (!alive.lock() || !services_.devices) return;
            for (ControlEngine* e : *services_.devices->engines()) {
                if (e->layout().shortName != key) continue;
                services_.devices->setWindowVisible(*e, shown);
                deviceWindowList_->setOpen(*e, shown);
                return;
            }
        };
        found = deviceWindows_.emplace(key, std::move(window)).first;
    }
    found->second->window->show();
    if (services_.devices && services_.devices->panelDevices().empty() && isPanelShown()) {
        menuBarWindow_->window->hide();
    }
}

void StatusItemController::editOnMac(ControlEngine& engine, std::int64_t slot) {
    // A page may ask for any number; only a layer id names a control.
    if (slot < 0 || slot >= 2 * AppConfig::slotCount) return;
    DashboardWindow* window = deviceWindow(engine.layout().shortName);
    if (!window || !window->isShown()) toggleWindow(engine);
    if (DashboardWindow* shown = deviceWindow(engine.layout().shortName)) shown->edit(slot);
}

AppMenu::Inputs StatusItemController::menuInputs() const {
    AppMenu::Inputs inputs;
    inputs.panelShown = isPanelShown();
    if (newControllers_) {
        for (const auto& device : *newControllers_->devices()) {
            inputs.offered.push_back({device.name, device.port});
        }
    }
    if (services_.devices) {
        for (const ControlEngine* engine : *services_.devices->engines()) {
            const DashboardWindow* window = deviceWindow(engine->layout().shortName);
            inputs.controllers.push_back({engine->layout().shortName, engine->layout().configKey,
                                          engine->connection()->isConnected(),
                                          window && window->isShown()});
        }
    }
    return inputs;
}

void StatusItemController::fillAppMenu(QMenu& menu) {
    menu.clear();
    addEntries(menu, AppMenu::entries(menuInputs()));
}

void StatusItemController::addEntries(QMenu& menu, const std::vector<AppMenu::Entry>& entries) {
    for (const auto& entry : entries) {
        if (entry.isSeparator) {
            menu.addSeparator();
            continue;
        }
        // Controllers' names show as they are written, "&" included.
        const QString title = QString::fromStdString(menuLiteral(entry.title));
        if (!entry.submenu.empty()) {
            addEntries(*menu.addMenu(title), entry.submenu);
            continue;
        }
        QAction* action = menu.addAction(title);
        if (entry.key) {
            action->setShortcut(QKeySequence(
                Qt::CTRL | Qt::Key(QChar::fromLatin1(*entry.key).toUpper().unicode())));
            // Shown, and pressed while the menu is open; elsewhere the dashboard's own keys
            // answer, and a second shortcut for the same keys would leave both silent.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        action->setEnabled(entry.enabled);
        if (entry.action == AppMenu::Action::toggleDeviceWindow) {
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
        }
        connect(action, &QAction::triggered, this,
                [this, kind = entry.action, represented = entry.represented] {
                    perform(kind, represented);
                });
    }
}

void StatusItemController::perform(AppMenu::Action action,
                                   const std::optional<std::string>& represented) {
    switch (action) {
        case AppMenu::Action::none:
            break;
        case AppMenu::Action::togglePanel:
            togglePanel();
            break;
        case AppMenu::Action::addController:
            addOfferedController(represented);
            break;
        case AppMenu::Action::toggleDeviceWindow:
            if (represented) toggleDeviceWindow(*represented);
            break;
        case AppMenu::Action::openSettings:
            openSettings(std::nullopt);
            break;
        case AppMenu::Action::showWelcome:
            showWelcome();
            break;
        case AppMenu::Action::showAbout:
            AboutDialog::showAbout();
            break;
        case AppMenu::Action::saveDiagnosticReport:
            if (services_.saveDiagnosticReport) {
                services_.saveDiagnosticReport();
            } else {
                notAvailable(kDiagnosticReport);
            }
            break;
        case AppMenu::Action::checkForUpdates:
            notAvailable(kUpdates);
            break;
        case AppMenu::Action::quit:
            if (quit) quit();
            break;
    }
}

// The one settings window, with the app-wide objects every page is given.
void StatusItemController::makeSettingsWindow() {
    SettingsContext context{services_.defaults, services_.scheduler};
    if (DeviceManager* devices = services_.devices) {
        context.engine = &devices->main();
        context.devices = devices;
    }
    context.hue = services_.hue;
    context.loginItem = loginItem_.get();
    context.web = services_.web;
    context.keys = services_.keys;
    context.clients = services_.settingsClients;
    context.rescanMIDI = services_.rescanMIDI;
    context.applyAppearance = services_.applyAppearance;
    context.devicesFolder = services_.devicesFolder;
    context.sharing = services_.sharing;
    context.restart = services_.restart;
    context.controllerSetup.makeLearner = services_.makeLearner;
    if (newControllers_) context.controllerSetup.requestedPort = &newControllers_->requestedPort;
    settingsWindow_ =
        std::make_unique<SettingsWindowController>(std::move(context), builtInSettingsPanes());
}

void StatusItemController::openSettings(const std::optional<SettingsPage>& page) {
    settingsWindow_->show(page);
}

// The offered device on `port` is taken up by the settings window's Add Controller page.
void StatusItemController::addOfferedController(const std::optional<std::string>& port) {
    if (!newControllers_ || !port) return;
    for (const NewControllerOffer::Device& device : *newControllers_->devices()) {
        if (device.port != *port) continue;
        newControllers_->add(device, [this] { openSettings(SettingsPage::addController()); });
        return;
    }
}

// What the dashboards' header menus ask of the app.
DashboardMenuCallbacks StatusItemController::menuCallbacks() {
    DashboardMenuCallbacks callbacks;
    callbacks.openSettings = [this] { openSettings(std::nullopt); };
    callbacks.openControllerSettings = [this](const std::string& shortName) {
        openSettings(SettingsPage::controller(shortName));
    };
    callbacks.openScenesSettings = [this] { openSettings(SettingsPage::scenes()); };
    callbacks.rescanMIDI = [this] {
        if (services_.rescanMIDI) {
            services_.rescanMIDI();
        } else {
            notAvailable(kRescan);
        }
    };
    callbacks.saveDiagnosticReport = [this] {
        perform(AppMenu::Action::saveDiagnosticReport, std::nullopt);
    };
    callbacks.makeCheatSheet = [](ControlEngine& engine) { return CheatSheet::makePDF(engine); };
    callbacks.openFile = [](const std::string& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    callbacks.showNote = [this](const std::string& text) {
        if (showNotice) showNotice(text);
    };
    callbacks.showAbout = [] { AboutDialog::showAbout(); };
    callbacks.quit = [this] {
        if (quit) quit();
    };
    return callbacks;
}

void StatusItemController::togglePanel() {
    if (isPanelShown()) {
        menuBarWindow_->window->hide();
    } else {
        showPanel();
    }
}

// A window behind others comes to the front; a frontmost one closes; a closed one opens.
void StatusItemController::toggleDeviceWindow(const std::string& windowKey) {
    if (!services_.devices) return;
    for (ControlEngine* engine : *services_.devices->engines()) {
        if (engine->layout().shortName != windowKey) continue;
        DashboardWindow* window = deviceWindow(windowKey);
        if (window && window->isShown() && !window->isFrontmost()) {
            window->show();
        } else {
            toggleWindow(*engine);
        }
        return;
    }
}

WelcomeWindowController* StatusItemController::welcomeWindow() {
    if (welcomeWindow_) return welcomeWindow_.get();
    if (!services_.devices || !services_.keys) return nullptr;
    welcomeModel_ = std::make_unique<WelcomeModel>(*services_.devices, services_.defaults,
                                                   services_.scheduler, *services_.keys);
    WelcomeWindowController::LoginItem login{[] { return false; }, [](bool) {}, [] {}};
    if (LoginItem* item = loginItem_.get()) {
        login = {[item] { return *item->isEnabled(); },
                 [item](bool enabled) { item->setEnabled(enabled); }, [item] { item->refresh(); }};
    }
    welcomeWindow_ = std::make_unique<WelcomeWindowController>(
        *welcomeModel_, login,
        services_.uaChannelCount ? services_.uaChannelCount : [] { return std::size_t{0}; },
        tray_ != nullptr);
    std::weak_ptr<bool> alive = alive_;
    welcomeWindow_->onGetStarted = [this, alive] {
        if (alive.lock()) showPanel();
    };
    welcomeWindow_->onMapUA = [this, alive] {
        if (!alive.lock()) return;
        services_.defaults.setBool(StartupSequence::kUAMapOfferDismissedKey, true);
        showPanel();
        pending_.push_back(services_.scheduler.after(LaunchRestore::kDelay, [this, alive] {
            if (!alive.lock() || !menuBarWindow_) return;
            menuBarWindow_->panelState->autoMapBank = std::nullopt;
            menuBarWindow_->panelState->setAutoMap(AutoMapKind::uaConsole);
        }));
    };
    return welcomeWindow_.get();
}

void StatusItemController::showWelcome() {
    if (WelcomeWindowController* window = welcomeWindow()) {
        window->show();
    } else {
        notAvailable(kWelcomeGuide);
    }
}

// 0.3 s after launch: the pinned panel, then the windows open at the last quit, in engine
// order. Without a tray the panel is always pinned, so it opens then too, and the log says
// that it is a window.
void StatusItemController::restoreAtLaunch() {
    launchRestore_ = std::make_unique<LaunchRestore>(
        services_.scheduler, services_.defaults,
        LaunchRestore::Actions{
            [this] { return menuBarWindow_ && *menuBarWindow_->panelState->isPinned(); },
            [this] {
                showPanel();
                if (!tray_)
                    services_.logger.notice("No system tray: the panel is an ordinary window");
            },
            [this] {
                std::vector<std::string> keys;
                if (services_.devices) {
                    for (const ControlEngine* engine : *services_.devices->engines()) {
                        keys.push_back(engine->layout().shortName);
                    }
                }
                return keys;
            },
            [this](const std::string& key) {
                if (!services_.devices) return;
                if (ControlEngine* engine = services_.devices->engineNamed(key)) {
                    toggleWindow(*engine);
                }
            }});
}

}  // namespace veldrin
