#include "Veldrin/UI/Models/Dashboard/MoreMenu.h"

#include <set>
#include <utility>

#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Dashboard/ShownBank.h"
#include "Veldrin/UI/Models/Shell/LoginItem.h"
#include "Veldrin/UI/Models/Shell/Updater.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineAutoMap.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin {
namespace {

std::string changeTitle(const char* verb, const std::optional<std::string>& actionName) {
    if (!actionName) return verb;
    return std::string(verb) + " Change to " + *actionName;
}

constexpr const char* kAutoMapHelp =
    "Fill this bank's controls in one go: UA Console channels, OBS scenes, Hue lights, Ableton "
    "Live, knobs for a DAW's MIDI learn";
constexpr const char* kCheatSheetHelp =
    "A printable overview of every bank in use: what each control does, with its Shift layer";
constexpr const char* kClearHelp =
    "Unassign every control in this bank, both layers (locked ones stay). Undo brings them back.";
constexpr const char* kResyncHelp =
    "Re-read UA Console's values and repaint every assigned knob's ring and switch LED (nothing "
    "is sent to Console)";
// The zoom shortcuts are Ctrl with +, − and 0 here.
constexpr const char* kSizeHelp =
    "How big the device is drawn here (Ctrl++, Ctrl+− and Ctrl+0 work too)";
constexpr const char* kKeepOnTopHelp =
    "Keep this window above other apps' windows. Off, it's an ordinary window: bring it back "
    "with the tray icon.";
constexpr const char* kReportHelp =
    "A text file on the Desktop for whoever's helping: what Veldrin sees of this computer, its "
    "MIDI devices and controllers (no private names)";
constexpr const char* kWheelSpeedHelp =
    "How much turning moves a wheel (or the App Switcher) from one item to the next";
constexpr const char* kMIDILogHelp =
    "Records every MIDI message to and from your controllers in a text file on the Desktop "
    "(turn it off to see the file), e.g. to help support a new controller";
// The device manager answers only that no file could be made, not why.
constexpr const char* kLogFailedDetail = "Veldrin couldn't make a new file for it on the Desktop.";

}  // namespace

MoreMenu::MoreMenu(Objects objects, std::int64_t selectedBank, DashboardMenuCallbacks callbacks)
    : MoreMenu(objects, selectedBank,
               snapshot(objects, shownBank(selectedBank, objects.engine.layout())),
               std::move(callbacks)) {}

MoreMenu::MoreMenu(Objects objects, std::int64_t selectedBank, Shown shown,
                   DashboardMenuCallbacks callbacks)
    : objects_(objects),
      callbacks_(std::move(callbacks)),
      bank_(shownBank(selectedBank, objects.engine.layout())),
      shown_(std::move(shown)) {}

MoreMenu::Shown MoreMenu::snapshot(const Objects& objects, std::int64_t bank) {
    const ControlEngine& engine = objects.engine;
    const AppConfig& config = engine.config();
    Shown shown;
    shown.undoTitle = changeTitle("Undo", engine.undoActionName());
    shown.canUndo = engine.canUndo();
    shown.redoTitle = changeTitle("Redo", engine.redoActionName());
    shown.canRedo = engine.canRedo();
    shown.bankName = config.bankName(bank);
    shown.ledTest = engine.isLEDTestEnabled();
    shown.hasFace = engine.layout().face.has_value();
    shown.shortName = engine.layout().shortName;
    shown.isDeviceWindow = objects.panel.isDeviceWindow();
    shown.keepsOnTop = *objects.panel.keepsOnTop();
    shown.hasEndlessKnobs = engine.layout().hasEndlessKnobs();
    shown.knobSpeed = config.knobSensitivity;
    shown.wheelSpeed = config.wheelSensitivity;
    shown.isLoggingMIDI = *objects.devices.isLoggingMIDI();
    shown.launchAtLogin = *objects.loginItem.isEnabled();
    if (objects.updater && objects.updater->hasController()) {
        shown.canCheckForUpdates = *objects.updater->canCheck();
    }
    return shown;
}

std::vector<MenuEntry> MoreMenu::entries() const {
    ControlEngine* engine = &objects_.engine;
    PanelState* panel = &objects_.panel;
    const DashboardMenuCallbacks& calls = callbacks_;
    const Shown& s = shown_;
    std::vector<MenuEntry> rows;

    rows.push_back(MenuEntry::button(menuLiteral(s.undoTitle), [engine] {
                       engine->undo();
                   }).enabled(s.canUndo));
    rows.push_back(MenuEntry::button(menuLiteral(s.redoTitle), [engine] {
                       engine->redo();
                   }).enabled(s.canRedo));
    rows.push_back(MenuEntry::separator());

    rows.push_back(MenuEntry::button("Settings…", calls.openSettings));
    rows.push_back(MenuEntry::button("Auto Map Controls…", [engine, panel] {
                       // Whether Hue is paired is read at the click.
                       panel->openAutoMap(isHuePaired(engine->config().network));
                   }).withToolTip(kAutoMapHelp));
    rows.push_back(MenuEntry::button("Cheat Sheet…", [engine, make = calls.makeCheatSheet,
                                                      open = calls.openFile] {
                       // A sheet that could not be made opens nothing.
                       if (!make) return;
                       if (const auto path = make(*engine))
                           DashboardMenuCallbacks::call(open, *path);
                   }).withToolTip(kCheatSheetHelp));
    rows.push_back(
        MenuEntry::button(menuLiteral("Clear “" + s.bankName + "”"), [engine, bank = bank_] {
            // A layout without banks has no slot to clear.
            if (bank >= engine->layout().bankCount) return;
            engine->autoMap().clearControls({bank}, {});
        }).withToolTip(kClearHelp));
    rows.push_back(MenuEntry::separator());

    rows.push_back(MenuEntry::button("Resync LEDs", [engine] {
                       engine->feedback().resyncLEDs();
                   }).withToolTip(kResyncHelp));
    rows.push_back(MenuEntry::toggle("LED Test", s.ledTest,
                                     [engine, on = !s.ledTest] { engine->setLEDTestEnabled(on); }));
    if (s.hasFace) rows.push_back(sizeMenu());
    if (s.isDeviceWindow) {
        rows.push_back(MenuEntry::toggle("Keep on Top", s.keepsOnTop, [panel, on = !s.keepsOnTop] {
                           panel->setKeepsOnTop(on);
                       }).withToolTip(kKeepOnTopHelp));
    }
    rows.push_back(MenuEntry::button("Rescan MIDI Devices", calls.rescanMIDI));
    rows.push_back(MenuEntry::button("Save Diagnostic Report", calls.saveDiagnosticReport)
                       .withToolTip(kReportHelp));
    rows.push_back(MenuEntry::separator());

    if (s.hasEndlessKnobs) {
        rows.push_back(speedPicker("Knob Speed", s.knobSpeed, true)
                           .withToolTip("How far " + s.shortName + "'s knobs move per turn"));
    }
    rows.push_back(speedPicker("Wheel Speed", s.wheelSpeed, false).withToolTip(kWheelSpeedHelp));
    rows.push_back(midiLogToggle());
    rows.push_back(MenuEntry::separator());

    rows.push_back(MenuEntry::toggle(
        "Launch at Login", s.launchAtLogin,
        [login = &objects_.loginItem, on = !s.launchAtLogin] { login->setEnabled(on); }));
    rows.push_back(MenuEntry::button("About Veldrin", calls.showAbout));
    if (s.canCheckForUpdates) {
        rows.push_back(MenuEntry::button("Check for Updates…", calls.checkForUpdates)
                           .enabled(*s.canCheckForUpdates));
    }
    rows.push_back(MenuEntry::separator());
    rows.push_back(MenuEntry::button("Quit Veldrin", calls.quit));
    return rows;
}

MenuEntry MoreMenu::speedPicker(const char* title, double shownSpeed, bool isKnobSpeed) const {
    ControlEngine* engine = &objects_.engine;
    std::vector<MenuEntry> choices;
    for (const Speed& speed : kSpeeds) {
        // Only an exact match is ticked: a stored speed off the list ticks nothing.
        choices.push_back(MenuEntry::toggle(
            speed.label, speed.value == shownSpeed, [engine, value = speed.value, isKnobSpeed] {
                engine->modifyConfig([&](AppConfig& config) {
                    (isKnobSpeed ? config.knobSensitivity : config.wheelSensitivity) = value;
                });
            }));
    }
    return MenuEntry::menu(title, std::move(choices));
}

MenuEntry MoreMenu::sizeMenu() const {
    FaceZoom* zoom = &objects_.faceZoom;
    const std::string name = shown_.shortName;
    const auto change = [zoom, name](std::optional<double> factor) {
        return [zoom, name, factor] { zoom->change(name, factor); };
    };
    return MenuEntry::menu("Size", {MenuEntry::button("Bigger", change(FaceZoom::kBigger)),
                                    MenuEntry::button("Smaller", change(FaceZoom::kSmaller)),
                                    MenuEntry::button("Actual Size", change(std::nullopt))})
        .withToolTip(kSizeHelp);
}

MenuEntry MoreMenu::midiLogToggle() const {
    DeviceManager* devices = &objects_.devices;
    const bool isLogging = shown_.isLoggingMIDI;
    return MenuEntry::toggle(
               "Record MIDI Log", isLogging,
               [devices, isLogging, reveal = callbacks_.revealFile, alert = callbacks_.showAlert] {
                   if (isLogging) {
                       // Stopping shows the finished file.
                       if (auto path = devices->stopMIDILog()) {
                           DashboardMenuCallbacks::call(reveal, *path);
                       }
                   } else if (!devices->startMIDILog()) {
                       DashboardMenuCallbacks::call(alert, kLogFailed,
                                                    std::optional<std::string>(kLogFailedDetail));
                   }
               })
        .withToolTip(kMIDILogHelp);
}

}  // namespace veldrin
