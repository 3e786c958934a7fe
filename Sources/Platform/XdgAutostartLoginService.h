#pragma once

#include <string>

#include "VeldrinCore/Platform/LoginService.h"

namespace veldrin {

// Starting at login through the desktop's autostart folder: the entry
// "$XDG_CONFIG_HOME/autostart/veldrin.desktop" (or ~/.config/autostart/…). The app counts as
// registered while the entry exists and is not hidden ("Hidden=true", how desktops switch an
// entry off); no desktop asks for approval.
class XdgAutostartLoginService : public LoginService {
  public:
    static constexpr const char* kFileName = "veldrin.desktop";

    // `executable` is the program the entry starts.
    explicit XdgAutostartLoginService(std::string executable);

    Status status() const override;
    // Writes the entry atomically, making the autostart folder when needed.
    std::optional<std::string> registerApp() override;
    std::optional<std::string> unregisterApp() override;

    std::string entryPath() const;
    // The entry's text.
    std::string entry() const;

  private:
    std::string executable_;
};

}  // namespace veldrin
