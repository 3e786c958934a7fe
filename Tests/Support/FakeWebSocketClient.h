#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Platform/WebSocketClient.h"

namespace veldrin::test {

// A WebSocket whose server is the test: it opens, sends text, closes with a code or drops the
// connection; every text the code under test sent and its close request are kept.
class FakeWebSocket : public WebSocket {
  public:
    explicit FakeWebSocket(std::string address) : url(std::move(address)) {}

    void sendText(std::string_view text) override {
        if (open_) sentTexts.emplace_back(text);
    }
    void close(int code, const std::string& reason) override;
    bool isOpen() const override { return open_; }

    // The server's side.
    void serverOpens();
    void serverSends(std::string_view text) { textReceived(text); }
    // The server sends a close frame (and answers one the client sent).
    void serverCloses(int code, const std::string& reason);
    // The connection breaks without a close frame.
    void drop(const std::string& message = "The connection was lost.");

    const std::string url;
    std::vector<std::string> sentTexts;
    // The close the client asked for, if it did.
    std::optional<WebSocketClose> closeRequested;

  private:
    void finish(const WebSocketClose& close);

    bool open_ = false;
    bool ended_ = false;
};

class FakeWebSocketClient : public WebSocketClient {
  public:
    std::unique_ptr<WebSocket> open(const std::string& url) override {
        auto socket = std::make_unique<FakeWebSocket>(url);
        last = socket.get();
        openedURLs.push_back(url);
        return socket;
    }

    // The latest socket made (valid while the code under test keeps it).
    FakeWebSocket* last = nullptr;
    std::vector<std::string> openedURLs;
};

}  // namespace veldrin::test
