#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

// A bridge's server-sent events ("/eventstream/clip/v2"): one long-lived request, kept open
// while anybody listens and reopened 5 s after it ends. Every changed resource of an "update"
// event goes to the listeners registered for its v1 path ("/lights/3", "/groups/2").
class HueEventStream {
  public:
    static constexpr double kReconnectDelay = 5.0;
    // The bridge sends a heartbeat well within this; longer silence ends the request.
    static constexpr double kIdleTimeout = 120.0;

    // Called with one changed resource as the bridge sent it (its v2 form, with "id_v1").
    using Handler = std::function<void(const Json& resource)>;

    // The request goes under the settings' pin (or, before one is pinned, its bridge id);
    // a bridge that presents another certificate never receives the key.
    HueEventStream(HttpClient& http, Scheduler& scheduler, const NetworkSettings& settings);
    HueEventStream(const HueEventStream&) = delete;
    HueEventStream& operator=(const HueEventStream&) = delete;

    // True while the last response had status 200 and the request has not ended since;
    // observers are told of every change.
    const Published<bool>& isConnected() const { return isConnected_; }

    // Registers `handler` for `path` ("lights/<id>" or "groups/<n>", no leading "/") and
    // opens the request if it is closed.
    std::uint64_t listen(std::string_view path, Handler handler);
    // Removes a listener; after the last one the request is closed at once.
    void stopListening(std::uint64_t id);

  private:
    struct Listener {
        std::string resource;  // with a leading "/", as "id_v1" names it
        Handler handler;
    };

    void connect();
    void received(const HttpResponse& head);
    void handle(std::string_view line);
    void ended();
    void close();

    HttpClient& http_;
    Scheduler& scheduler_;
    NetworkSettings settings_;
    Published<bool> isConnected_{false};
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t lastListenerID_ = 0;
    bool isOpen_ = false;
    // Bumped whenever a request is opened or closed, so a late callback of an earlier
    // request can't touch the current one.
    std::uint64_t generation_ = 0;
    Task request_;
    Task reconnect_;
};

}  // namespace veldrin
