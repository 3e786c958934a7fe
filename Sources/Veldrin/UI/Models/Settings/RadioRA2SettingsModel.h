#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsStatus.h"
#include "Veldrin/UI/Models/Settings/UseWhileShown.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class RadioRA2;

// The Lutron RadioRA 2 page's own sections. "Connection": the repeater client's state in
// words, how many lights, shades and keypad buttons its project lists, why the list couldn't
// be read, and "Reconnect". "Main Repeater": its address and integration login, edited in the
// engine's connection settings (every keystroke one configuration change; the password goes
// to the secret store). Empty login fields mean the client's factory login, which their
// placeholders show. The section counts as a user of the client while shown.
class RadioRA2SettingsModel {
  public:
    struct Services {
        ControlEngine& engine;
        RadioRA2& client;
    };

    static constexpr const char* kConnectionHeader = "Connection";
    static constexpr const char* kReconnect = "Reconnect";
    static constexpr const char* kRepeaterHeader = "Main Repeater";
    static constexpr const char* kHostPlaceholder = "IP address, e.g. 192.168.1.20";
    // A factory password set apart from the published one is a secret: never shown.
    static constexpr const char* kChangedFactoryPassword = "Factory password";
    static constexpr const char* kRepeaterFooter =
        "The RadioRA 2 Main Repeater's address (its integration: Telnet, port 23). Its login is "
        "Lutron's default unless it was changed in the RadioRA 2 software. Names come from the "
        "repeater's project, so every light, shade and keypad button is listed by area.";

    struct Shown {
        SettingsStatus status;
        // "12 lights and shades, 30 keypad buttons" while connected or while devices are known.
        std::optional<std::string> devices;
        std::optional<std::string> catalogError;
        bool canReconnect = false;
        std::string host;
        std::string user;
        std::string password;
        std::string userPlaceholder;
        std::string passwordPlaceholder;

        bool operator==(const Shown&) const = default;
    };

    explicit RadioRA2SettingsModel(Services services);

    Shown shown() const;
    // The client's changes and the engine's configuration; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    void appeared();
    void disappeared();
    void reconnect();

    // Each stores the text as typed.
    void setHost(const std::string& text);
    void setUser(const std::string& text);
    void setPassword(const std::string& text);

  private:
    Services services_;
    UseWhileShown use_;
};

}  // namespace veldrin
