#pragma once

#include "VeldrinCore/Platform/HttpClient.h"

namespace veldrin {

// HTTP on QNetworkAccessManager. Every request gets a manager of its own, so no connection
// (and no TLS session) is reused under another trust rule; HTTP/2 is switched off. With a
// trust rule, the platform's verification is off and the rule is asked right after the TLS
// handshake, before Qt writes the request.
class QtHttpClient : public HttpClient {
  public:
    Task send(HttpRequest request, std::function<void(const HttpResult&)> completion) override;
    Task openEventStream(HttpRequest request, EventStreamHandlers handlers) override;
};

}  // namespace veldrin
