#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The certificate an HTTPS server presented: the SHA-256 digest of its DER encoding as 64
// lower-case hexadecimal characters, and its subject's common name when it has one.
struct PeerCertificate {
    std::string sha256Fingerprint;
    std::optional<std::string> commonName;

    bool operator==(const PeerCertificate&) const = default;
};

// Decides whether to talk to a server that presented `certificate`. It runs after the TLS
// handshake and before any byte of the request (headers or body) is sent; false ends the
// request with untrustedPeer. When a request has one, it replaces the platform's own
// verification (authorities, host name) entirely.
using TrustEvaluator = std::function<bool(const PeerCertificate& certificate)>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // The longest the server may stay silent (before answering, or between pieces of the body).
    double timeoutSeconds = 60;
    // Absent: HTTPS uses the platform's verification.
    TrustEvaluator trust;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;
    // The certificate accepted for this request (HTTPS only).
    std::optional<PeerCertificate> certificate;

    bool operator==(const HttpResponse&) const = default;
};

using HttpResult = std::variant<HttpResponse, TransportError>;

// What an event stream hands over as it goes; each runs on the main loop.
struct EventStreamHandlers {
    // The response head (status, headers, accepted certificate; the body is empty). The caller
    // may cancel the stream from here, for a status it doesn't want.
    std::function<void(const HttpResponse& head)> onResponse;
    // One line of the body, without its line feed (a carriage return before it stays). Lines
    // split across reads are joined; a run of more than `maxLineBytes` bytes without a line
    // feed is thrown away (with any complete lines read together with it), and reading goes
    // on with the next bytes.
    std::function<void(std::string_view line)> onLine;
    // The stream ended: no error when the server finished the body, else why.
    std::function<void(const std::optional<TransportError>& error)> onEnd;
    std::size_t maxLineBytes = 1'048'576;
};

// HTTP/1.1 (HTTP/2 is never offered). Connections are never shared between requests, so a
// connection trusted under one rule never carries a request made under another. Results
// arrive on the main loop; cancelling the returned task (or dropping it) abandons the
// request and its callbacks don't run.
class HttpClient {
  public:
    // Bodies larger than this end the request with tooLarge.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

    virtual ~HttpClient() = default;

    [[nodiscard]] virtual Task send(HttpRequest request,
                                    std::function<void(const HttpResult&)> completion) = 0;
    [[nodiscard]] virtual Task openEventStream(HttpRequest request,
                                               EventStreamHandlers handlers) = 0;
};

}  // namespace veldrin
