#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "VeldrinCore/Engine/KnobActivity.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Platform/WebListener.h"
#include "VeldrinCore/Web/WebAccess.h"
#include "VeldrinCore/Web/WebRoute.h"

namespace veldrin {

class Clock;
class ControlEngine;
class DeviceManager;
class KeyValueStore;
class RandomSource;
class Scheduler;
class SecretStore;

// The built-in web server: serves the index, the live mirror of a controller ("/panel"), the
// web controller ("/controller"), the OBS overlay ("/overlay") and the meter bridge
// ("/meters"), pushes their updates as server-sent events ("/events", at most 20 a second per
// stream), answers one control's details ("/control") and carries the pages' commands ("/act").
// A stream serves one page ("page", "engine"), or several pages of one browser at once
// ("page0", "engine0", "page1", …), so that a browser's pages hold one connection between them.
// A page's first update of a controller carries the shown bank whole ("state"); later ones
// carry only what changed ("changes": the bank's fields that changed, and for each control
// that changed its slot and changed fields), until the bank or the controller shown changes.
// It listens on loopback, or on every interface while other devices are allowed, through a
// `WebListener`; every request passes the access rules first. Main thread only.
class WebServer {
  public:
    static constexpr int kPort = 9033;
    static constexpr const char* kEnabledKey = "web.enabled";
    static constexpr const char* kNetworkKey = "web.network";
    static constexpr const char* kCodeAccount = "web.code";
    static constexpr std::size_t kMaxStreams = 16;
    // Pages one stream can serve.
    static constexpr std::size_t kMaxStreamPages = 16;
    // A stream whose peer leaves this much unread is dropped.
    static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;
    static constexpr double kEventInterval = 0.05;
    // A stream that had nothing to say this long gets a keep-alive event (pages take a long
    // silence for a lost connection).
    static constexpr double kKeepAliveInterval = 1.0;

    struct Services {
        KeyValueStore& defaults;
        SecretStore& secrets;
        Scheduler& scheduler;
        const Clock& clock;
        RandomSource& random;
        WebListener& listener;
        // This computer's host name as the system gives it now.
        std::function<std::string()> hostName = [] { return std::string("localhost"); };
        int port = kPort;
        // The app's icon as PNG bytes, for the browsers' tab ("/favicon.ico"); asked for once,
        // when a browser first wants it. None: the icon is not found.
        std::function<std::string()> iconPNG{};
    };

    // Reads its settings and starts listening when serving is on.
    WebServer(DeviceManager& devices, Services services);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // A page asks to open a control (layer id 0…511) of an engine on this computer.
    std::function<void(ControlEngine&, std::int64_t slot)> onEditOnMac;

    const Published<bool>& isEnabled() const { return isEnabled_; }
    // Stores "web.enabled" and restarts (or stops) the listener.
    void setEnabled(bool enabled);
    const Published<bool>& allowsNetwork() const { return allowsNetwork_; }
    // Stores "web.network" and restarts the listener.
    void setAllowsNetwork(bool allows);
    // The 6-digit pairing code, made on first use and kept in the secret store.
    std::string code();
    // "Couldn't start: <reason>" after a failed start; none while running or off.
    const Published<std::optional<std::string>>& error() const { return error_; }
    // "http://<host>.local:<port>".
    std::string networkURL() const;
    // The port served on: the one asked for, or the system's choice when that was 0 (tests).
    int port() const { return port_; }

    // One request, as the listener hands it over.
    WebResponse handle(const WebRequest& request);

    // This run's page token (tests read it as a page would).
    const std::string& token() const { return token_; }
    std::size_t streamCount() const { return streams_.size(); }

  private:
    enum class StreamPage { index, panel, controller, overlay, meters };
    // One page a stream serves.
    struct StreamView {
        StreamPage page = StreamPage::panel;
        std::string engine;  // short name; empty: the current engine
        // The engine and the generation of its state the page was last told.
        const ControlEngine* sentEngine = nullptr;
        std::uint64_t sentGeneration = 0;
        std::optional<std::string> pendingActivity;
    };
    struct Stream {
        int id = 0;
        std::shared_ptr<WebEventSink> sink;
        std::vector<StreamView> views;
        // Several pages: each update names the pages it is for ("views").
        bool isShared = false;
        std::string sentEngines;
        int quietTicks = 0;
    };

    void restart();
    void closeStreams();
    WebAccess::Settings accessSettings();
    WebResponse route(const WebRequest& request, const WebRouteEntry& entry);
    WebResponse page(const WebRouteEntry& entry);
    WebResponse file(const WebRouteEntry& entry);
    WebResponse icon();
    WebResponse openStream(const WebRequest& request);
    std::optional<StreamView> streamView(const WebRequest& request, const std::string& page,
                                         const std::string& engine) const;
    WebResponse controlDetails(const WebRequest& request);
    WebResponse act(const WebRequest& request);
    WebResponse actOnWebController(const WebRequest& request, const std::string& command);
    void addStream(Stream stream);
    void removeStream(int id);
    void tick();
    // One engine's shown bank at the latest tick.
    struct EngineNews {
        nlohmann::json state;
        std::string whole;    // `state` as JSON text
        std::string changes;  // what changed from generation `previous`; empty: none to give
        std::uint64_t generation = 0;
        std::uint64_t previous = 0;
        std::uint64_t tick = 0;  // the tick that last looked
    };
    const EngineNews& engineNews(const ControlEngine& engine);
    std::string viewUpdate(StreamView& view);
    void sendTo(Stream& stream, const std::string& chunk);
    void watchEngines();
    void activityReported(ControlEngine& engine, const KnobActivity& activity);
    ControlEngine* viewEngine(const StreamView& view) const;
    ControlEngine* webControllerEngine() const;
    void controllerPagesChanged(std::size_t before);
    void updateWantedLevels();
    std::size_t controllerPages() const;
    std::string newToken();

    DeviceManager& devices_;
    Services services_;
    WebAccess access_;
    Published<bool> isEnabled_{false};
    Published<bool> allowsNetwork_{false};
    Published<std::optional<std::string>> error_;
    std::string code_;
    std::string token_;
    std::optional<std::string> iconPNG_;
    int port_ = kPort;
    std::vector<Stream> streams_;
    std::unordered_map<const ControlEngine*, EngineNews> engineNews_;
    std::uint64_t tickNumber_ = 0;
    std::uint64_t lastGeneration_ = 0;
    int nextStreamID_ = 1;
    Task tick_;
    std::vector<Connection> engineWatches_;
    // The engines told that a page shows their levels.
    std::set<ControlEngine*> levelsWanted_;
    Connection enginesChanged_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veldrin
