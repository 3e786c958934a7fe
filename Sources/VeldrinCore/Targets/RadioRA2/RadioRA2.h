#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Button.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2FactoryLogin.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Output.h"

namespace veldrin {

// The app's one client of a RadioRA 2 main repeater: logs in over its Telnet port, turns on
// monitoring, follows every output's level and every keypad LED, sets levels (at most one
// command per output every 0.12 s) and presses keypad buttons. Every connection attempt also
// reloads the project's outputs and buttons over HTTP. It connects while it has users.
class RadioRA2 {
  public:
    using Output = RadioRA2Output;
    using Button = RadioRA2Button;

    static constexpr double kRetryDelay = 10.0;
    static constexpr double kFlushDelay = 0.12;
    static constexpr double kConnectTimeout = 10.0;
    // Received text without a line break or prompt is dropped past this size.
    static constexpr std::size_t kMaxBufferBytes = 64 * 1024;

    static constexpr const char* kNoAddress = "No repeater address";
    static constexpr const char* kCantReach = "Can't reach the repeater: ";
    static constexpr const char* kRefused = "The repeater refused the login";
    static constexpr const char* kClosed = "The repeater closed the connection";
    static constexpr const char* kCatalogFailed = "Couldn't read the repeater's devices: ";
    static constexpr const char* kCatalogEmpty = "The repeater's project had no devices";
    static constexpr const char* kCatalogTooLarge = "the project file is too large";

    struct Settings {
        std::string host;      // address, optionally ":" and a port
        std::string user;      // empty: the factory login's user name
        std::string password;  // empty: the factory login's password (a secret)
        bool operator==(const Settings&) const = default;
    };

    struct State {
        enum class Kind { failed, idle, connecting, loggingIn, connected };
        Kind kind = Kind::idle;
        std::string message;  // for `failed`

        static State failed(std::string message) { return {Kind::failed, std::move(message)}; }
        bool isConnected() const { return kind == Kind::connected; }
        bool operator==(const State&) const = default;
    };

    struct Dependencies {
        SocketFactory& sockets;
        HttpClient& http;
        Scheduler& scheduler;
        RadioRA2FactoryLogin factoryLogin;
        // Where the project file is fetched from ("http://<host>" when empty); for tests.
        std::string catalogBaseURL;
    };

    explicit RadioRA2(Dependencies dependencies);
    ~RadioRA2();
    RadioRA2(const RadioRA2&) = delete;
    RadioRA2& operator=(const RadioRA2&) = delete;

    Published<State> state;
    Published<std::vector<Output>> outputs;
    Published<std::vector<Button>> buttons;
    Published<std::optional<std::string>> catalogError;
    Published<std::map<std::int64_t, double>> levels;  // percent, by integration ID
    Published<std::map<std::string, bool>> leds;       // lit, by "<device>:<button>"

    // Emitted after any of the published values above changed.
    Signal<> changed;

    const Settings& settings() const { return settings_; }
    // Stores the settings; a changed host, user or password reconnects while used.
    void setSettings(Settings settings);

    void retain();
    void release();
    int users() const { return users_; }
    // Drops the connection and, while used, connects afresh with the current settings (an
    // empty host fails at once with `kNoAddress`).
    void reconnect();

    // The login used while the settings leave the user name or password empty.
    const RadioRA2FactoryLogin& factoryLogin() const { return factoryLogin_; }

    // Sets an output's level (clamped to 0…100) at once in `levels` and sends it within 0.12 s.
    void setLevel(std::int64_t id, double level);
    void press(std::int64_t device, std::int64_t button);
    void release(std::int64_t device, std::int64_t button);

    // The first output or button of the catalog with that identity.
    std::optional<Output> output(std::int64_t id) const;
    std::optional<Button> button(std::int64_t device, std::int64_t component) const;

    // Text read from the connection.
    void received(std::string_view text);

  private:
    void disconnect();
    void fail(const std::string& message);
    void dropConnection();
    void connectionClosed(const std::optional<TransportError>& error);
    void loginPrompt();
    void handle(std::string_view line);
    void send(std::string_view line);
    void sendLine(std::string_view line);
    void loggedIn();
    void queryOutputs();
    void flushLevels();
    void loadCatalog();
    void catalogLoaded(const HttpResult& result);

    SocketFactory& sockets_;
    HttpClient& http_;
    Scheduler& scheduler_;
    RadioRA2FactoryLogin factoryLogin_;
    std::string catalogBaseURL_;

    Settings settings_;
    int users_ = 0;
    std::unique_ptr<StreamSocket> connection_;
    bool socketReady_ = false;
    std::vector<Connection> socketConnections_;
    std::vector<std::unique_ptr<StreamSocket>> retired_;
    Task retireTask_;
    std::string buffer_;
    Task retryTask_;
    std::map<std::int64_t, double> pendingLevels_;
    Task flushTask_;
    Task catalogTask_;
    std::vector<Connection> changeForwarders_;
};

}  // namespace veldrin
