#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class KeyValueStore;
class LoginItem;

// The General page: opening the app at login (the system's state, read again whenever the
// page is shown, and the last failed change's error until a change succeeds) and whether
// features still in development are offered ("showInDevelopment"). There is no update
// section: this system has no update framework.
class GeneralSettingsModel {
  public:
    static constexpr const char* kStartupHeader = "Startup";
    static constexpr const char* kOpenAtLogin = "Open Veldrin at login";
    static constexpr const char* kWaitingForApproval =
        "Waiting for the desktop to approve opening at login.";
    static constexpr const char* kShowInDevelopment = "Show features in development";
    static constexpr const char* kInDevelopmentFooter =
        "Features still being built, which may not work yet (now: Lutron RadioRA 2). Off, "
        "they're left out of the menus and Settings; knobs already using one keep it.";

    struct Shown {
        // Without a login item (none made in this run) the Startup section is left out.
        bool hasStartup = false;
        bool opensAtLogin = false;
        bool needsApproval = false;
        std::optional<std::string> error;
        bool showsInDevelopment = false;
        bool operator==(const Shown&) const = default;
    };

    GeneralSettingsModel(LoginItem* loginItem, KeyValueStore& defaults);

    Shown shown() const;
    // The login item's state and the preference; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    // The Startup section came on screen: the system's state is read again.
    void appeared();
    // Registers or unregisters; the switch then shows what the system reports.
    void setOpensAtLogin(bool opens);
    void setShowsInDevelopment(bool shows);

  private:
    LoginItem* loginItem_;
    KeyValueStore& defaults_;
};

}  // namespace veldrin
