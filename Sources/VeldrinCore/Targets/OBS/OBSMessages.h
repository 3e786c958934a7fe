#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

// The obs-websocket 5 wire format: every message is one text frame holding
// {"op": op code, "d": data object}. Pure functions, no connection.
namespace OBSMessages {

enum OpCode : int {
    hello = 0,
    identify = 1,
    identified = 2,
    reidentify = 3,
    event = 5,
    request = 6,
    requestResponse = 7,
};

// Every event category except the high-volume ones (bits 0–10).
inline constexpr std::int64_t kOrdinaryEvents = 0x7FF;
// The same plus InputVolumeMeters (bit 16).
inline constexpr std::int64_t kEventsWithMeters = 0x107FF;
// obs-websocket's close code for a failed authentication.
inline constexpr int kAuthenticationFailed = 4009;
// The WebSocket close code "going away".
inline constexpr int kGoingAway = 1001;

struct Envelope {
    std::int64_t op = 0;
    Json data;
};

// None when the text is not JSON, not an object, or lacks an integer "op" or an object "d".
std::optional<Envelope> parse(std::string_view text);
// The message text; none when `data` holds text that is not UTF-8.
std::optional<std::string> serialise(int op, const Json& data);

// base64(sha256(base64(sha256(password + salt)) + challenge)).
std::string authenticationAnswer(std::string_view password, std::string_view salt,
                                 std::string_view challenge);

// True for an empty host and exactly "localhost", "127.0.0.1" and "::1".
bool isLocalHost(const std::string& host);
// "ws://host:port"; an IPv6 literal is put in brackets. None when the host holds characters
// a URL host cannot have or the port is outside 1–65535.
std::optional<std::string> address(const std::string& host, std::int64_t port);

// A peak multiplier as a meter level: the top 60 dB shown linearly, in 0…1.
double meterLevel(double peak);

}  // namespace OBSMessages

}  // namespace veldrin
