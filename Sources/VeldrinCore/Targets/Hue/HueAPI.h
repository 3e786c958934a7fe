#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Hue/HueAPIError.h"
#include "VeldrinCore/Targets/Hue/HueBridgeInfo.h"

namespace veldrin {

// A Hue request's outcome: the reply's JSON (an object or an array), or why it failed.
using HueReply = std::variant<Json, HueAPIError>;

// The wire of a Hue bridge's REST interface ("/api/<application key>/<path>"): requests built
// and replies judged as plain values, and the two sends made on them.
class HueAPI {
  public:
    // How long a Hue request may go without an answer.
    static constexpr double kRequestTimeout = 3.0;

    // An address or host name, optionally with ":" and a port, or a bracketed IPv6 address;
    // nothing that could carry a path, a query or user information into a URL.
    static bool isValidHost(std::string_view host);
    // An application key as bridges issue them: letters, digits, "-" and "_", nothing that
    // could end a URL segment or a header line.
    static bool isValidAppKey(std::string_view appKey);

    // The request for `method` on `path` (relative to the key, no leading "/"), or the error
    // that stops it before anything is sent. A body goes as compact JSON.
    static std::variant<HttpRequest, HueAPIError> makeRequest(std::string method,
                                                              std::string_view path,
                                                              const std::optional<Json>& body,
                                                              std::string_view host,
                                                              std::string_view appKey);

    // Judges a reply: a transport failure or unreadable JSON fails; an array whose first
    // element is an object holding an "error" object fails with its description; anything
    // else succeeds, whatever the HTTP status.
    static HueReply readReply(const HttpResult& result);

    // Sends one request under `trust`. A request that can't be built fails at once, before
    // this returns, and nothing is sent.
    [[nodiscard]] static Task request(HttpClient& http, std::string method, std::string_view path,
                                      const std::optional<Json>& body, std::string_view host,
                                      std::string_view appKey, TrustEvaluator trust,
                                      std::function<void(const HueReply&)> completion);

    // The bridge behind `host`, read from its public configuration ("/api/0/config"): absent
    // unless it answers with text "name" and "bridgeid" over a certificate whose common name
    // is that bridge id, so a host can't claim another bridge's identity.
    static std::optional<HueBridgeInfo> readBridgeConfig(const HttpResult& result,
                                                         std::string_view host);
    [[nodiscard]] static Task bridgeInfo(
        HttpClient& http, const std::string& host,
        std::function<void(const std::optional<HueBridgeInfo>&)> completion);
};

}  // namespace veldrin
