#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/OBS/OBSClientState.h"
#include "VeldrinCore/Targets/OBS/OBSMeters.h"
#include "VeldrinCore/Targets/OBS/OBSScenes.h"
#include "VeldrinCore/Targets/OBS/OBSServerSettings.h"

namespace veldrin {

class FileSystem;
class Scheduler;
class WebSocket;
class WebSocketClient;
class Workspace;
struct NetworkSettings;

// The one client of OBS Studio's WebSocket server (obs-websocket 5, RPC version 1) in the
// process. Users count themselves with `retain()`/`release()`: the first opens the connection,
// the last closes it. It authenticates, keeps the connection up with retries, sends requests
// and hands their replies back, passes OBS's events to observers, keeps OBS's scene list and
// program scene, and measures the inputs' audio levels. Everything runs on the main thread.
class OBSClient : public OBSScenes, public OBSMeters {
  public:
    using State = OBSClientState;

    // What the user configured: an empty host means "localhost", a port of 0 or less means
    // "not set", an empty password means that a local OBS's own password is used.
    struct Settings {
        std::string host;
        std::int64_t port = 0;
        std::string password;

        bool operator==(const Settings&) const = default;

        static Settings from(const NetworkSettings& network);
    };

    struct Services {
        WebSocketClient& sockets;
        Scheduler& scheduler;
        const FileSystem& files;
        // Whether OBS is installed and runs, and its launches; none: never installed.
        Workspace* workspace = nullptr;
        // OBS's configuration folders (`OBSServerSettings::configFolders`).
        std::vector<std::string> obsConfigFolders;
    };

    // A reply's response data; none when the request failed, was refused or went unanswered.
    using Completion = std::function<void(std::optional<Json>)>;
    using EventHandler = std::function<void(const Json& data)>;

    // OBS Studio's desktop-file id.
    static constexpr const char* kApplicationIdentifier = "com.obsproject.Studio.desktop";
    static constexpr std::int64_t kDefaultPort = OBSServerSettings::kDefaultPort;
    // Seconds before a retry after a refused password, after losing an attempt, after losing a
    // working connection, and after OBS was launched.
    static constexpr double kRetryAfterAuthFailure = 30;
    static constexpr double kRetryAfterFailedAttempt = 15;
    static constexpr double kRetryAfterLostConnection = 3;
    static constexpr double kRetryAfterLaunch = 3;
    // Seconds a request waits for its reply before the connection counts as broken.
    static constexpr double kRequestTimeout = 10;
    // Seconds from opening a socket to OBS's Identified before the attempt counts as failed:
    // a server that takes the connection and never says Hello is not waited for.
    static constexpr double kHandshakeTimeout = 10;

    explicit OBSClient(Services services);
    ~OBSClient() override;
    OBSClient(const OBSClient&) = delete;
    OBSClient& operator=(const OBSClient&) = delete;

    // The connection state; observers hear of every assignment, also of an equal value.
    const Published<State>& state() const { return state_; }
    // OBS's scene names from the highest "sceneIndex" down, and its program scene; both keep
    // their values while OBS is not connected.
    const Published<std::vector<std::string>>& sceneList() const { return scenes_; }
    const Published<std::optional<std::string>>& programScene() const { return currentScene_; }

    const Settings& settings() const { return settings_; }
    // Stores the settings; a different value reconnects while the client is used.
    void setSettings(Settings settings);

    void retain();
    void release();
    int users() const { return users_; }

    // Called with true whenever a connection becomes usable (at once when it already is) and
    // with false whenever a usable one ends.
    [[nodiscard]] Connection observeConnection(std::function<void(bool)> handler);

    // Whether the desktop knows OBS Studio.
    bool isInstalled() const;
    // The state as one line for the user; whether OBS is installed is asked afresh.
    std::string summary() const { return veldrin::summary(state_.get(), isInstalled()); }
    // OBS's own WebSocket server settings, read afresh; none when they cannot be read.
    std::optional<OBSServerSettings> ownServerSettings() const;

    // Sends a request and calls `completion` once with the reply's data (an empty object when
    // the reply carried none), or none. Without an identified connection, none at once.
    void request(const std::string& type, const Json& data, Completion completion);
    // Sends a request and drops its reply.
    void send(const std::string& type, const Json& data);

    // `handler` gets the data of every later event of `type` ("InputVolumeMeters" excepted).
    [[nodiscard]] Connection observe(const std::string& type, EventHandler handler);

    // OBSMeters.
    [[nodiscard]] Connection subscribeMeter(const std::string& input, Handler handler) override;

    // OBSScenes.
    bool isConnected() const override { return veldrin::isConnected(state_.get()); }
    std::vector<std::string> scenes() const override;
    std::optional<std::string> currentScene() const override { return currentScene_.get(); }
    void setCurrentProgramScene(const std::string& name) override;

    // The fader law: a control position in 0…1 to an input volume in dB and back.
    static double decibels(double fader);
    static double faderPosition(double decibels);

  private:
    struct PendingRequest {
        Completion completion;
        Task timeout;
    };

    void connectIfNeeded();
    void disconnect();
    void scheduleRetry(double seconds);
    void handle(std::string_view text);
    void identify(const Json& hello);
    void identified();
    void connectionLost(int closeCode);
    void handshakeTimedOut();
    void handleReply(const Json& data);
    void handleEvent(const Json& data);
    void updateScenes(const std::string& type, const Json& data);
    void loadScenes(std::function<void()> done);
    void handleMeters(const Json& data);
    void updateMeterSubscription();
    void requestTimedOut(const std::string& id);
    void setState(State state);
    void tellConnectionObservers(bool usable);
    bool isOBSRunning() const;
    Uuid newID();
    void removeConnectionObserver(const Uuid& id);
    void removeObserver(const Uuid& id);
    void unsubscribeMeter(const Uuid& id);

    Services services_;
    Logger log_;
    Published<State> state_{OBSState::Idle{}};
    Published<std::vector<std::string>> scenes_;
    Published<std::optional<std::string>> currentScene_;
    Settings settings_;
    int users_ = 0;
    std::unique_ptr<WebSocket> socket_;
    std::vector<Connection> socketConnections_;
    // Sockets closed while one of their own signals may still be running; freed on the next
    // turn of the loop.
    std::vector<std::unique_ptr<WebSocket>> retired_;
    Task retiredCleanup_;
    std::uint64_t generation_ = 0;
    Task retry_;
    Task handshakeTimeout_;
    std::uint64_t nextRequestID_ = 0;
    std::map<std::string, PendingRequest> pending_;
    std::map<std::string, std::map<Uuid, EventHandler>> eventObservers_;
    std::map<Uuid, std::function<void(bool)>> connectionObservers_;
    std::map<std::string, std::map<Uuid, Handler>> meterObservers_;
    bool identifiedMeters_ = false;
    bool isIdentified_ = false;
    Connection launchObserver_;
    std::uint64_t nextID_ = 0;
    ConnectionMaker connections_;
};

}  // namespace veldrin
