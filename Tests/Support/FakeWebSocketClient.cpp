#include "Support/FakeWebSocketClient.h"

namespace veldrin::test {

void FakeWebSocket::close(int code, const std::string& reason) {
    if (ended_ || closeRequested) return;
    closeRequested = WebSocketClose{code, reason, std::nullopt};
}

void FakeWebSocket::serverOpens() {
    if (ended_ || open_) return;
    open_ = true;
    opened();
}

void FakeWebSocket::serverCloses(int code, const std::string& reason) {
    finish(WebSocketClose{code, reason, std::nullopt});
}

void FakeWebSocket::drop(const std::string& message) {
    finish(WebSocketClose{
        WebSocketClose::kNoCloseFrame, {}, TransportError{TransportError::Kind::lost, message}});
}

void FakeWebSocket::finish(const WebSocketClose& close) {
    if (ended_) return;
    ended_ = true;
    open_ = false;
    closed(close);
}

}  // namespace veldrin::test
