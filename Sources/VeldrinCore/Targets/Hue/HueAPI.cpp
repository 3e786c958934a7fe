#include "VeldrinCore/Targets/Hue/HueAPI.h"

#include <algorithm>
#include <charconv>

#include "VeldrinCore/Targets/Hue/HueTrust.h"

namespace veldrin {
namespace {

constexpr const char* kBadAddress = "Bad bridge address";
constexpr const char* kBadPath = "Bad Hue request path";
constexpr const char* kUnreadableReply = "The bridge's reply isn't valid JSON.";

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHexOrColon(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

bool isValidPort(std::string_view text) {
    int port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && text.size() <= 5 &&
           port >= 1 && port <= 65535;
}

// One path segment or application key: letters, digits, "-" and "_" only.
bool isPlainSegment(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isAsciiAlnum(c) || c == '-' || c == '_'; });
}

bool isValidPath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || !isPlainSegment(segment)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<Json> parseContainer(const std::string& body) {
    Json value = Json::parse(body, nullptr, false);
    if (value.is_discarded() || !(value.is_object() || value.is_array())) return std::nullopt;
    return value;
}

bool isNumberOne(const Json& value) {
    return value.is_number() && value.get<double>() == 1.0;
}

}  // namespace

bool HueAPI::isValidHost(std::string_view host) {
    if (host.empty()) return false;
    std::string_view name = host;
    std::string_view port;
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        name = host.substr(1, close - 1);
        if (!std::all_of(name.begin(), name.end(), isHexOrColon)) return false;
        const std::string_view rest = host.substr(close + 1);
        if (rest.empty()) return true;
        if (rest.front() != ':') return false;
        return isValidPort(rest.substr(1));
    }
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        name = host.substr(0, colon);
        port = host.substr(colon + 1);
        if (!isValidPort(port)) return false;
    }
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return isAsciiAlnum(c) || c == '.' || c == '-' || c == '_';
    });
}

bool HueAPI::isValidAppKey(std::string_view appKey) {
    return !appKey.empty() && isPlainSegment(appKey);
}

std::variant<HttpRequest, HueAPIError> HueAPI::makeRequest(std::string method,
                                                           std::string_view path,
                                                           const std::optional<Json>& body,
                                                           std::string_view host,
                                                           std::string_view appKey) {
    if (!isValidHost(host)) return HueAPIError{kBadAddress, false};
    if (!isPlainSegment(appKey) || !isValidPath(path)) return HueAPIError{kBadPath, false};
    HttpRequest request;
    request.method = std::move(method);
    request.url =
        "https://" + std::string(host) + "/api/" + std::string(appKey) + "/" + std::string(path);
    request.timeoutSeconds = kRequestTimeout;
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        try {
            request.body = body->dump();
        } catch (const Json::exception&) {
            // Text that isn't UTF-8 can't be written; the request then goes without a body.
            request.body.clear();
        }
    }
    return request;
}

HueReply HueAPI::readReply(const HttpResult& result) {
    if (const auto* error = std::get_if<TransportError>(&result)) {
        return HueAPIError{error->message, false};
    }
    const auto& response = std::get<HttpResponse>(result);
    std::optional<Json> value = parseContainer(response.body);
    if (!value) return HueAPIError{kUnreadableReply, false};
    // Only the first element of an array of objects is examined.
    if (value->is_array() && !value->empty() &&
        std::all_of(value->begin(), value->end(), [](const Json& e) { return e.is_object(); })) {
        const Json& first = value->front();
        auto error = first.find("error");
        if (error != first.end() && error->is_object()) {
            auto description = error->find("description");
            auto type = error->find("type");
            return HueAPIError{description != error->end() && description->is_string()
                                   ? description->get<std::string>()
                                   : "Hue error",
                               type != error->end() && isNumberOne(*type)};
        }
    }
    return std::move(*value);
}

Task HueAPI::request(HttpClient& http, std::string method, std::string_view path,
                     const std::optional<Json>& body, std::string_view host,
                     std::string_view appKey, TrustEvaluator trust,
                     std::function<void(const HueReply&)> completion) {
    auto made = makeRequest(std::move(method), path, body, host, appKey);
    if (auto* error = std::get_if<HueAPIError>(&made)) {
        completion(*error);
        return Task();
    }
    auto& request = std::get<HttpRequest>(made);
    request.trust = std::move(trust);
    return http.send(std::move(request),
                     [completion = std::move(completion)](const HttpResult& result) {
                         completion(readReply(result));
                     });
}

std::optional<HueBridgeInfo> HueAPI::readBridgeConfig(const HttpResult& result,
                                                      std::string_view host) {
    const auto* response = std::get_if<HttpResponse>(&result);
    if (!response) return std::nullopt;
    std::optional<Json> value = parseContainer(response->body);
    if (!value || !value->is_object()) return std::nullopt;
    auto name = value->find("name");
    auto bridgeID = value->find("bridgeid");
    if (name == value->end() || !name->is_string() || bridgeID == value->end() ||
        !bridgeID->is_string()) {
        return std::nullopt;
    }
    std::string id = bridgeID->get<std::string>();
    std::transform(id.begin(), id.end(), id.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (id.empty()) return std::nullopt;
    // The id is only believed when the certificate it came over carries it.
    if (!response->certificate ||
        !HueTrust::evaluate(*response->certificate, HueTrust::Inputs{{}, id, false}, nullptr)) {
        return std::nullopt;
    }
    return HueBridgeInfo{std::move(id), name->get<std::string>(), std::string(host)};
}

Task HueAPI::bridgeInfo(HttpClient& http, const std::string& host,
                        std::function<void(const std::optional<HueBridgeInfo>&)> completion) {
    if (!isValidHost(host)) {
        completion(std::nullopt);
        return Task();
    }
    HttpRequest request;
    request.url = "https://" + host + "/api/0/config";
    request.timeoutSeconds = kRequestTimeout;
    // Nothing is known of the host yet and nothing secret is sent: any certificate may
    // answer, and the reply is then checked against it.
    request.trust = HueTrust::evaluator(host, HueTrust::Inputs{{}, {}, true});
    return http.send(std::move(request),
                     [host, completion = std::move(completion)](const HttpResult& result) {
                         completion(readBridgeConfig(result, host));
                     });
}

}  // namespace veldrin
