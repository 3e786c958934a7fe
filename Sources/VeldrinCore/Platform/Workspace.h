#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The desktop's applications: which run, which is in front, their launches and quits, and
// opening, activating, hiding and quitting one. Applications are identified by their XDG
// desktop-file ids.
class Workspace {
  public:
    struct RunningApplication {
        std::string identifier;
        std::string name;
        bool isHidden = false;
        bool operator==(const RunningApplication&) const = default;
    };

    // An application the desktop offers to start: its identifier, display name and icon (a
    // name in the icon theme or a file path; empty for none).
    struct InstalledApplication {
        std::string identifier;
        std::string name;
        std::string icon;
        bool operator==(const InstalledApplication&) const = default;
    };

    virtual ~Workspace() = default;

    // The display name of the installed application with this identifier; none when the
    // desktop knows no such application.
    virtual std::optional<std::string> applicationName(const std::string& identifier) const = 0;
    // The icon of the installed application with this identifier (as `InstalledApplication`);
    // none when the desktop knows no such application or it has no icon.
    virtual std::optional<std::string> applicationIcon(const std::string& identifier) const = 0;
    // The applications a user can pick to start, in no particular order; entries that ask to
    // stay out of menus are left out.
    virtual std::vector<InstalledApplication> installedApplications() const = 0;

    // The running applications with a window, in the desktop's order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    // The application in front, when the desktop says.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;

    // Starts (or brings forward) the application; `completion` gets whether it opened, on the
    // main thread.
    virtual void open(const std::string& identifier,
                      std::function<void(bool opened)> completion) = 0;
    virtual void activate(const std::string& identifier) = 0;
    virtual void hide(const std::string& identifier) = 0;
    virtual void quit(const std::string& identifier) = 0;

    // An application started or quit, with its identifier.
    Signal<const std::string&> applicationLaunched;
    Signal<const std::string&> applicationQuit;
};

}  // namespace veldrin
