#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsStatus.h"
#include "Veldrin/UI/Models/Settings/UseWhileShown.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class OBSClient;
class Workspace;

// The OBS Studio page's own sections. "Connection": the OBS client's state in words, with what
// to do when OBS's WebSocket server is off or OBS isn't running. "Server": the computer, port
// and password the client connects with, edited in the engine's connection settings (each
// edit one configuration change; the password goes to the secret store with the rest of the
// configuration's secrets). The placeholders show what an empty field means: OBS's own
// settings on this computer. The section counts as a user of the OBS client while shown.
class OBSSettingsModel {
  public:
    struct Services {
        ControlEngine& engine;
        OBSClient& client;
        // Launches OBS; none: "Open OBS" does nothing.
        Workspace* workspace = nullptr;
    };

    static constexpr const char* kConnectionHeader = "Connection";
    static constexpr const char* kServerOffHelp =
        "In OBS, choose Tools › WebSocket Server Settings and turn on Enable WebSocket server. "
        "Veldrin uses the port and password set there.";
    static constexpr const char* kLaunchText = "Veldrin connects when OBS opens.";
    static constexpr const char* kOpenOBS = "Open OBS";
    static constexpr const char* kServerHeader = "Server";
    static constexpr const char* kHostPlaceholder = "This computer";
    static constexpr const char* kOwnPassword = "From OBS's settings";
    static constexpr const char* kNoPassword = "None";
    static constexpr const char* kServerFooter =
        "Leave these empty for OBS on this computer: Veldrin reads its WebSocket server's port and "
        "password. For OBS on another computer, enter its address and the password from its "
        "Tools › WebSocket Server Settings.";
    static constexpr std::int64_t kHighestPort = 65535;

    struct Shown {
        SettingsStatus status;
        bool showsServerOffHelp = false;
        bool showsLaunchRow = false;
        std::string host;
        std::string port;  // empty while no port is set
        std::string password;
        std::string portPlaceholder;
        std::string passwordPlaceholder;

        bool operator==(const Shown&) const = default;
    };

    explicit OBSSettingsModel(Services services);

    Shown shown() const;
    // The client's state and the engine's configuration; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    void appeared();
    void disappeared();

    // Launches OBS when the desktop knows it; the client notices OBS starting by itself.
    void openOBS();

    // Each stores the text as typed.
    void setHost(const std::string& text);
    void setPassword(const std::string& text);
    // A port 1–65535 is stored, an empty field stores 0 (not set); anything else stores
    // nothing, and the field shows the stored port again.
    void setPort(const std::string& text);
    static std::optional<std::int64_t> portToStore(const std::string& text);

  private:
    Services services_;
    UseWhileShown use_;
};

}  // namespace veldrin
