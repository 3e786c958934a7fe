#pragma once

#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class LoginService;

// Whether the app starts when the user logs in. The flags always show what the system
// reports, never what was asked for; `error` holds the text of the last failed change.
class LoginItem {
  public:
    // Reads the system's state at once.
    explicit LoginItem(LoginService& service);

    const Published<bool>& isEnabled() const { return isEnabled_; }
    // Registration awaits the user's approval in the system's settings.
    const Published<bool>& needsApproval() const { return needsApproval_; }
    // None after a successful change.
    const Published<std::optional<std::string>>& error() const { return error_; }

    void refresh();
    // Registers or unregisters the app, then reads the system's state again.
    void setEnabled(bool enabled);

  private:
    LoginService& service_;
    Published<bool> isEnabled_{false};
    Published<bool> needsApproval_{false};
    Published<std::optional<std::string>> error_;
};

}  // namespace veldrin
