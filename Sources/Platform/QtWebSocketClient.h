#pragma once

#include "VeldrinCore/Platform/WebSocketClient.h"

namespace veldrin {

// WebSockets on QWebSocket.
class QtWebSocketClient : public WebSocketClient {
  public:
    std::unique_ptr<WebSocket> open(const std::string& url) override;
};

}  // namespace veldrin
