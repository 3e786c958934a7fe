#pragma once

#include <functional>
#include <optional>
#include <string>

namespace veldrin {

// The desktop's applications, as far as a control's gesture opens one.
class AppWorkspace {
  public:
    virtual ~AppWorkspace() = default;

    // The display name of the installed application with this identifier; none when the
    // desktop knows no such application.
    virtual std::optional<std::string> applicationName(const std::string& identifier) const = 0;

    // Starts the application; `completion` gets whether it opened, on the main thread.
    virtual void open(const std::string& identifier,
                      std::function<void(bool opened)> completion) = 0;
};

}  // namespace veldrin
