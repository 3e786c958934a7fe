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

    virtual ~Workspace() = default;

    // The display name of the installed application with this identifier; none when the
    // desktop knows no such application.
    virtual std::optional<std::string> applicationName(const std::string& identifier) const = 0;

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
