#pragma once

#include <map>
#include <optional>
#include <string>

namespace veldrin {

// One HTTP request as the web server's core sees it: no socket, only what the peer sent and
// where from. Header names are lower case; query values are already percent-decoded.
struct WebRequest {
    std::string method = "GET";
    std::string path = "/";
    std::map<std::string, std::string> query{};
    std::map<std::string, std::string> headers{};
    std::string peerAddress = "127.0.0.1";  // numeric, IPv4-mapped addresses given as IPv4

    std::optional<std::string> header(const std::string& lowerName) const {
        const auto found = headers.find(lowerName);
        if (found == headers.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> parameter(const std::string& name) const {
        const auto found = query.find(name);
        if (found == query.end()) return std::nullopt;
        return found->second;
    }

    bool operator==(const WebRequest&) const = default;
};

}  // namespace veldrin
