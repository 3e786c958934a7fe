#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Dashboard/DashboardMenuCallbacks.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "Veldrin/UI/Models/Shell/AppMenu.h"
#include "Veldrin/UI/Shell/ShellServices.h"
#include "Veldrin/UI/Shell/TrayItem.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

class QMenu;
class QMenuBar;

namespace veldrin {

class DashboardWindow;
class DeviceWindows;
class FaceZoom;
class KeyRecorder;
class KnobClipboard;
class KnobSelection;
class LabelRefresher;
class LabelSources;
class LaunchRestore;
class LoginItem;
class NetworkSettingsFollower;
class NewControllerOffer;
class PanelState;
class QuitShortcuts;
class SettingsWindowController;
class WelcomeModel;
class WelcomeWindowController;

// The app's wiring after launch: it makes the dashboard windows (the panel that drops from the
// tray item and each controller's own window) and the settings window, offers newly plugged
// MIDI devices as controllers, gives every engine its automatic labels,
// refreshes them when Logic's or Live's names change, writes a Hue pairing into the main
// engine, hands the connection settings to the OBS and RadioRA 2 clients, keeps the tray
// icon drawn for "any controller connected", follows engines added later, reopens the windows
// open at the last quit, and answers clicks on the tray item and its app menu. It connects
// only the neighbours it is given; a missing one is logged once and, when asked for, answered
// "<name> isn't available in this version of Veldrin.". Main thread only.
class StatusItemController : public QObject {
  public:
    // `tray` is null on a desktop without a system tray: the panel is then an ordinary window,
    // pinned and shown at launch, with the app's menu bar.
    StatusItemController(ShellServices services, std::unique_ptr<TrayItem> tray);
    ~StatusItemController() override;
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    static std::string notAvailableSentence(const std::string& name);

    // The engine app-wide commands act on: that of the controller window whose panel or
    // inspector is active, else the device manager's current engine; none without controllers.
    ControlEngine* focusedEngine() const;

    void showWelcome();
    // Opens the menu-bar panel (a later start of the app without files).
    void showPanel();
    // A click on the tray item (also what the tray item reports).
    void trayClicked(const TrayItem::Click& click);
    // Opens a controller's own window, or closes it when shown.
    void toggleWindow(ControlEngine& engine);
    // The web page's request to edit a control on this computer: opens the controller's window
    // on the control. Only layer ids 0…511 name a control.
    void editOnMac(ControlEngine& engine, std::int64_t slot);
    // Fills `menu` with the app menu as it is now.
    void fillAppMenu(QMenu& menu);
    // The Edit and Window menus joined to the menu bar of the panel when there is no tray.
    void setMenuBarMenus(std::vector<QMenu*> menus);

    // Opens the settings window on a page (none: the page it showed last).
    void openSettings(const std::optional<SettingsPage>& page);
    SettingsWindowController& settingsWindow() const { return *settingsWindow_; }
    // Null without a MIDI engine.
    NewControllerOffer* newControllerOffer() const { return newControllers_.get(); }

    // The menu-bar panel; null without controllers.
    DashboardWindow* menuBarWindow() const;
    // A controller's own window once it was made.
    DashboardWindow* deviceWindow(const std::string& windowKey) const;
    QMenuBar* menuBar() const { return menuBar_; }
    // The app's one key recorder behind every key-combination field.
    KeyRecorder& keyRecorder() const { return *keyRecorder_; }

    // Shows the "isn't available" sentence; a message box unless replaced (tests).
    std::function<void(const std::string& sentence)> showNotice;
    // Ends the app through the normal path (the main loop ends, then the shutdown runs);
    // `QCoreApplication::exit` unless replaced (tests). Never `quit`, which gives up as soon as
    // a window refuses to close, as the dashboard panel does.
    std::function<void()> quit;

  private:
    struct Window;

    void reportMissingPieces();
    void notAvailable(const std::string& name);
    void makeMenuBarWindow();
    std::unique_ptr<Window> makeWindow(ControlEngine& engine, bool isDevice);
    void label(ControlEngine& engine);
    void watchOutsideNames();
    void refreshAllLabels();
    void followEngine(ControlEngine& engine);
    void showTitle(std::size_t hud, const std::optional<std::string>& title);
    void setUpAdded(ControlEngine& engine);
    void wireHue();
    void wireIcon();
    void connectionChanged();
    void drawIcon(bool connected);
    bool anyConnected() const;
    AppMenu::Inputs menuInputs() const;
    void addEntries(QMenu& menu, const std::vector<AppMenu::Entry>& entries);
    void perform(AppMenu::Action action, const std::optional<std::string>& represented);
    void togglePanel();
    void makeSettingsWindow();
    void addOfferedController(const std::optional<std::string>& port);
    DashboardMenuCallbacks menuCallbacks();
    void toggleDeviceWindow(const std::string& windowKey);
    bool isPanelShown() const;
    WelcomeWindowController* welcomeWindow();
    void restoreAtLaunch();

    ShellServices services_;
    std::unique_ptr<TrayItem> tray_;
    // Ctrl+Q in every window, running `quit`.
    std::unique_ptr<QuitShortcuts> quitShortcuts_;
    std::unique_ptr<FaceZoom> faceZoom_;
    std::unique_ptr<KnobClipboard> clipboard_;
    std::unique_ptr<KeyRecorder> keyRecorder_;
    std::unique_ptr<DeviceWindows> deviceWindowList_;
    std::unique_ptr<LoginItem> loginItem_;
    std::unique_ptr<NewControllerOffer> newControllers_;
    std::unique_ptr<SettingsWindowController> settingsWindow_;
    std::unique_ptr<LabelSources> noLabels_;
    std::vector<ShellServices::EngineFollower> huds_;
    std::vector<ShellServices::EngineFollower> wheelOverlays_;
    std::unique_ptr<Window> menuBarWindow_;
    std::map<std::string, std::unique_ptr<Window>> deviceWindows_;
    std::unique_ptr<QMenu> appMenu_;
    QMenuBar* menuBar_ = nullptr;
    std::unique_ptr<LabelRefresher> labelRefresher_;
    std::unique_ptr<NetworkSettingsFollower> networkFollower_;
    std::unique_ptr<LaunchRestore> launchRestore_;
    std::unique_ptr<WelcomeModel> welcomeModel_;
    std::unique_ptr<WelcomeWindowController> welcomeWindow_;
    std::optional<bool> iconConnected_;
    // The knob HUD whose line the tray shows now.
    std::optional<std::size_t> titleOwner_;
    std::set<std::string> reported_;
    std::vector<Connection> subscriptions_;
    std::vector<Task> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veldrin
