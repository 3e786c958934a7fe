#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace veldrin {

class ControlEngine;

// What the dashboard's header menus ask of the app rather than of a controller's engine: the
// settings window, the file manager, alerts, About, the MIDI rescan and quitting. The app
// installs them; one left empty makes its entry do nothing.
struct DashboardMenuCallbacks {
    // The settings window, on the page it showed last.
    std::function<void()> openSettings;
    // The settings window on a controller's page (with its setups), by layout short name.
    std::function<void(const std::string& shortName)> openControllerSettings;
    // The settings window on the scenes page.
    std::function<void()> openScenesSettings;
    // Enumerates the MIDI sources and destinations again and re-binds the controllers.
    std::function<void()> rescanMIDI;
    // Writes the diagnostic report on the desktop and shows it (its failure alert included).
    std::function<void()> saveDiagnosticReport;
    // Writes a controller's cheat sheet and gives the file's path; none when it could not.
    std::function<std::optional<std::string>(ControlEngine& engine)> makeCheatSheet;
    // Opens a file in the user's default app for its type.
    std::function<void(const std::string& path)> openFile;
    // Shows a file selected in the file manager.
    std::function<void(const std::string& path)> revealFile;
    // A failure's alert: its title and, when known, a line of detail.
    std::function<void(const std::string& title, const std::optional<std::string>& detail)>
        showAlert;
    // A short note, such as a feature this version does not have.
    std::function<void(const std::string& text)> showNote;
    std::function<void()> showAbout;
    // Brings the app forward and asks the updater to check (only offered with an updater).
    std::function<void()> checkForUpdates;
    std::function<void()> quit;

    // Runs a callback when it is installed.
    template <typename Callback, typename... Arguments>
    static void call(const Callback& callback, Arguments&&... arguments) {
        if (callback) callback(std::forward<Arguments>(arguments)...);
    }
};

}  // namespace veldrin
