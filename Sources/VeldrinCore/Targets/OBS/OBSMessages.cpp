#include "VeldrinCore/Targets/OBS/OBSMessages.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Foundation/Base64.h"
#include "VeldrinCore/Foundation/Sha256.h"

namespace veldrin::OBSMessages {

namespace {

bool isHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isIPv6Character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

std::string base64OfSha256(std::string_view first, std::string_view second) {
    Sha256 sha;
    sha.update(first);
    sha.update(second);
    return Base64::encode(sha.finish());
}

}  // namespace

std::optional<Envelope> parse(std::string_view text) {
    // Read as any outside document: a message nesting deeper than a document may would
    // overflow the stack when its data is copied or written.
    Json json = parseJson(text);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto op = json.find("op");
    const auto data = json.find("d");
    if (op == json.end() || !op->is_number_integer()) return std::nullopt;
    if (data == json.end() || !data->is_object()) return std::nullopt;
    return Envelope{op->get<std::int64_t>(), std::move(*data)};
}

std::optional<std::string> serialise(int op, const Json& data) {
    try {
        return Json{{"op", op}, {"d", data}}.dump();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::string authenticationAnswer(std::string_view password, std::string_view salt,
                                 std::string_view challenge) {
    const std::string secret = base64OfSha256(password, salt);
    return base64OfSha256(secret, challenge);
}

bool isLocalHost(const std::string& host) {
    return host.empty() || host == "localhost" || host == "127.0.0.1" || host == "::1";
}

std::optional<std::string> address(const std::string& host, std::int64_t port) {
    if (port < 1 || port > 65535) return std::nullopt;
    std::string name = host.empty() ? "localhost" : host;
    if (name.find(':') != std::string::npos) {
        if (name.starts_with('[') && name.ends_with(']')) name = name.substr(1, name.size() - 2);
        if (name.empty() || !std::all_of(name.begin(), name.end(), isIPv6Character)) {
            return std::nullopt;
        }
        name = "[" + name + "]";
    } else if (!std::all_of(name.begin(), name.end(), isHostNameCharacter)) {
        return std::nullopt;
    }
    return "ws://" + name + ":" + std::to_string(port);
}

double meterLevel(double peak) {
    if (!(peak > 0)) return 0;
    return std::clamp((20 * std::log10(peak) + 60) / 60, 0.0, 1.0);
}

}  // namespace veldrin::OBSMessages
