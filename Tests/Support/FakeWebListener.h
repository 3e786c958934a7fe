#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/WebListener.h"

namespace veldrin::test {

// An event stream whose bytes stay here: `received` grows with every chunk, `taken` says how
// much the peer has read (the rest counts as queued), and `peerLeaves()` plays the browser
// going away.
class FakeWebEventSink : public WebEventSink {
  public:
    void send(std::string_view chunk) override {
        if (!closed) received += chunk;
    }
    std::size_t queuedBytes() const override { return received.size() - taken; }
    void close() override { closed = true; }
    void setClosedHandler(std::function<void()> handler) override { closedHandler = handler; }

    void peerLeaves() {
        closed = true;
        if (closedHandler) closedHandler();
    }
    // Everything sent so far counts as read.
    void readAll() { taken = received.size(); }

    std::string received;
    std::size_t taken = 0;
    bool closed = false;
    std::function<void()> closedHandler;
};

// A listener without sockets: the test plays the browser with `get`, which hands a request to
// the server's handler as the real listener would on the main thread, and opens an event
// stream's sink when the answer is one.
class FakeWebListener : public WebListener {
  public:
    std::optional<std::string> listen(int listenPort, bool all, Handler newHandler) override {
        ++starts;
        if (failure) return failure;
        port = listenPort;
        allInterfaces = all;
        handler = std::move(newHandler);
        return std::nullopt;
    }
    void stop() override {
        if (handler) ++stops;
        handler = nullptr;
    }
    bool isListening() const { return static_cast<bool>(handler); }
    int boundPort() const override { return handler ? port : 0; }

    struct Answer {
        WebResponse response;
        std::shared_ptr<FakeWebEventSink> stream;  // set for an event stream
    };
    Answer get(WebRequest request) {
        Answer answer;
        if (!handler) {
            answer.response.status = 0;  // nothing listens: the connection is refused
            return answer;
        }
        answer.response = handler(request);
        if (answer.response.isStream() && answer.response.status == 200) {
            answer.stream = std::make_shared<FakeWebEventSink>();
            answer.response.stream(answer.stream);
        }
        return answer;
    }

    std::optional<std::string> failure;
    int port = 0;
    bool allInterfaces = false;
    int starts = 0;
    int stops = 0;
    Handler handler;
};

}  // namespace veldrin::test
