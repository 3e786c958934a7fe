#include "VeldrinCore/Targets/Hue/HueEventStream.h"

#include <vector>

#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueLog.h"
#include "VeldrinCore/Targets/Hue/HueResourceLoad.h"
#include "VeldrinCore/Targets/Hue/HueTrust.h"

namespace veldrin {
namespace {

constexpr std::string_view kDataField = "data:";

bool isArrayOfObjects(const Json& value) {
    if (!value.is_array()) return false;
    for (const Json& element : value) {
        if (!element.is_object()) return false;
    }
    return true;
}

}  // namespace

HueEventStream::HueEventStream(HttpClient& http, Scheduler& scheduler,
                               const NetworkSettings& settings)
    : http_(http), scheduler_(scheduler), settings_(settings) {}

std::uint64_t HueEventStream::listen(std::string_view path, Handler handler) {
    const std::uint64_t id = ++lastListenerID_;
    listeners_.emplace(id, Listener{"/" + std::string(path), std::move(handler)});
    if (!isOpen_) connect();
    return id;
}

void HueEventStream::stopListening(std::uint64_t id) {
    if (listeners_.erase(id) == 0 || !listeners_.empty()) return;
    reconnect_.cancel();
    close();
    isConnected_ = false;
}

void HueEventStream::connect() {
    const std::string& host = settings_.hueBridgeHost;
    const std::string& key = settings_.hueAppKey;
    // Nothing usable to open; the next listener tries again.
    if (!HueAPI::isValidHost(host) || !HueAPI::isValidAppKey(key)) return;
    HttpRequest request;
    request.url = "https://" + host + "/eventstream/clip/v2";
    request.headers = {{"hue-application-key", key}, {"Accept", "text/event-stream"}};
    request.timeoutSeconds = kIdleTimeout;
    request.trust = HueTrust::evaluator(host, HueResourceLoad::trustInputs(settings_));

    const std::uint64_t generation = ++generation_;
    EventStreamHandlers handlers;
    handlers.onResponse = [this, generation](const HttpResponse& head) {
        if (generation == generation_) received(head);
    };
    handlers.onLine = [this, generation](std::string_view line) {
        if (generation == generation_) handle(line);
    };
    handlers.onEnd = [this, generation](const std::optional<TransportError>& error) {
        if (generation != generation_) return;
        if (error) hueLog().debug("event stream ended: {}", publicText(error->message));
        ended();
    };
    isOpen_ = true;
    request_ = http_.openEventStream(std::move(request), std::move(handlers));
}

void HueEventStream::received(const HttpResponse& head) {
    if (head.status == 200) {
        isConnected_ = true;
        return;
    }
    hueLog().debug("event stream refused with status {}", head.status);
    // Cancelling the request ends it here; the transport reports no end of its own.
    ended();
}

void HueEventStream::handle(std::string_view line) {
    if (!line.starts_with(kDataField)) return;
    // Read as any outside document: an update nesting deeper than a document may would
    // overflow the stack when a listener copies it.
    const Json events = parseJson(text::repairedUtf8(line.substr(kDataField.size())));
    if (!isArrayOfObjects(events)) return;
    for (const Json& event : events) {
        auto type = event.find("type");
        if (type == event.end() || *type != "update") continue;
        auto data = event.find("data");
        if (data == event.end() || !isArrayOfObjects(*data)) continue;
        for (const Json& item : *data) {
            auto path = item.find("id_v1");
            if (path == item.end() || !path->is_string()) continue;
            const auto& resource = path->get_ref<const std::string&>();
            // Copied: a handler may stop listening, or start, while the update is handed out.
            std::vector<std::uint64_t> told;
            for (const auto& [id, listener] : listeners_) {
                if (listener.resource == resource) told.push_back(id);
            }
            for (std::uint64_t id : told) {
                auto listener = listeners_.find(id);
                if (listener != listeners_.end() && listener->second.handler) {
                    auto handler = listener->second.handler;
                    handler(item);
                }
            }
        }
    }
}

void HueEventStream::ended() {
    close();
    isConnected_ = false;
    if (listeners_.empty()) return;
    reconnect_ = scheduler_.after(kReconnectDelay, [this] {
        if (!listeners_.empty() && !isOpen_) connect();
    });
}

void HueEventStream::close() {
    ++generation_;
    isOpen_ = false;
    request_.cancel();
}

}  // namespace veldrin
