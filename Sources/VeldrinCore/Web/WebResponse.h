#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace veldrin {

class WebEventSink;

// The answer to one request: a status, headers and a body; or, for an event stream, the
// status and headers of the stream and the function that takes the stream once it is open.
struct WebResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};
    // Set for an event stream: called on the main thread with the open stream.
    std::function<void(std::shared_ptr<WebEventSink>)> stream{};

    bool isStream() const { return static_cast<bool>(stream); }
    std::string header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (key == name) return value;
        }
        return {};
    }

    static WebResponse text(int status, std::string body) {
        WebResponse response;
        response.status = status;
        response.body = std::move(body);
        return response;
    }
};

}  // namespace veldrin
