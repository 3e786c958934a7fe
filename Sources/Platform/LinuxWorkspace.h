#pragma once

#include <QTimer>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin {

// The desktop's applications from its desktop entries (the .desktop files of the XDG
// application folders) and the user's processes in /proc. A running process belongs to the
// entry whose Exec program (or StartupWMClass) it runs. Launches and quits are seen by polling.
// Applications start from their entry's Exec line split into an argument vector, never
// through a shell.
class LinuxWorkspace : public Workspace {
  public:
    struct Entry {
        std::string identifier;  // the desktop-file id, "org.example.App.desktop"
        std::string name;
        std::vector<std::string> arguments;  // Exec without its field codes
        std::string windowClass;             // StartupWMClass, lower case
        std::string icon;                    // Icon: a theme icon name or a file path
        bool isListed = true;                // not NoDisplay: offered in menus
    };

    // `applicationFolders` empty: the XDG data folders' "applications".
    explicit LinuxWorkspace(std::vector<std::string> applicationFolders = {},
                            std::string procFolder = "/proc", int pollMilliseconds = 2000);

    std::optional<std::string> applicationName(const std::string& identifier) const override;
    std::optional<std::string> applicationIcon(const std::string& identifier) const override;
    std::vector<InstalledApplication> installedApplications() const override;
    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    void open(const std::string& identifier, std::function<void(bool opened)> completion) override;
    void activate(const std::string& identifier) override;
    void hide(const std::string& identifier) override;
    void quit(const std::string& identifier) override;

    // Lets `identifier` (a stand-in id with no desktop entry of its own) name the application
    // whose desktop-file id, Exec program or window class is `program`, for its name and icon.
    // "music.desktop" stands for the configured music player this way.
    void setAlias(const std::string& identifier, std::string program);

    // Reads the desktop entries again and compares the running applications with the last
    // look, announcing launches and quits.
    void poll();

    // The process ids running the application `identifier` (a desktop-file id; the id
    // without its ".desktop" names the same entry), in process order; empty when none runs.
    std::vector<int> processIds(const std::string& identifier) const;

    // The arguments of an Exec value: quoting and escapes resolved, field codes (%f, %U…)
    // dropped, "%%" kept as "%". Empty when the line is malformed.
    static std::vector<std::string> execArguments(const std::string& exec);

  private:
    void readEntries();
    // The entry `identifier` names, directly or through its alias; null when none.
    const Entry* entry(const std::string& identifier) const;
    // The running processes' entry ids with their process ids, in process order.
    std::vector<std::pair<std::string, std::vector<int>>> scanProcesses() const;

    std::vector<std::string> folders_;
    std::string procFolder_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, std::string> aliases_;  // stand-in id → program
    std::vector<std::string> running_;
    QTimer timer_;
};

}  // namespace veldrin
