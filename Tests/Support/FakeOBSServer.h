#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Support/FakeWebSocketClient.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::test {

// An obs-websocket 5 server on the fake transport. `accept()` opens the latest socket and says
// Hello; `pump()` answers what the client sent since: Identify (checking the password),
// Reidentify and requests, by the handler of each request type. Everything the client sent is
// kept for the test to read.
class FakeOBSServer {
  public:
    struct Request {
        std::string type;
        std::string id;
        std::optional<Json> data;  // none: the message had no "requestData"
    };
    // A request handler's answer: the response data, or none to refuse the request.
    using Handler = std::function<std::optional<Json>(const Json& data)>;

    explicit FakeOBSServer(FakeWebSocketClient& sockets);

    // The password OBS asks for; none: Hello carries no authentication.
    std::optional<std::string> password;
    std::string salt = "lM1GncleQOaCu9lT1yeUZhFYnqhsLLP1G5lAGo3ixaI=";
    std::string challenge = "+IxH4CnCiqpX1rM9scsNynZzbOe4KhDeYcTNS3PDaeY=";
    std::string version = "30.1.2";
    // Scene names from the top of OBS's list down, and the program scene.
    std::vector<std::string> sceneNames{"Intro", "Live"};
    std::string programScene = "Live";
    // Request types left unanswered, as if the reply were lost.
    std::set<std::string> unanswered;
    // Handlers by request type; GetVersion and GetSceneList have defaults, any other type
    // without a handler is refused.
    std::map<std::string, Handler> handlers;

    // Opens the client's latest socket and sends Hello.
    void accept();
    // Answers everything the client sent since the last pump.
    void pump();
    // Sends an event.
    void sendEvent(const std::string& type, const Json& data);
    // Sends a raw text frame.
    void sendText(const std::string& text);

    FakeWebSocket& socket() const;

    std::vector<Json> identifies;
    std::vector<std::int64_t> reidentifies;
    std::vector<Request> requests;
    // The types of the requests received, in order.
    std::vector<std::string> requestTypes() const;
    // The data of the last request of `type` (an empty object when it had none).
    std::optional<Json> lastData(const std::string& type) const;

  private:
    void answer(const Json& message);
    void reply(const Request& request);

    FakeWebSocketClient& sockets_;
    FakeWebSocket* socket_ = nullptr;
    std::size_t read_ = 0;
};

}  // namespace veldrin::test
