#include "Support/FakeOBSServer.h"

#include "VeldrinCore/Foundation/Base64.h"
#include "VeldrinCore/Foundation/Sha256.h"

namespace veldrin::test {

namespace {

std::string base64OfSha256(const std::string& text) {
    return Base64::encode(Sha256::hash(text));
}

}  // namespace

FakeOBSServer::FakeOBSServer(FakeWebSocketClient& sockets) : sockets_(sockets) {
    handlers["GetVersion"] = [this](const Json&) -> std::optional<Json> {
        return Json{{"obsVersion", version}, {"rpcVersion", 1}};
    };
    handlers["GetSceneList"] = [this](const Json&) -> std::optional<Json> {
        // OBS numbers its scenes from the bottom of its list up.
        Json list = Json::array();
        for (std::size_t i = 0; i < sceneNames.size(); ++i) {
            list.push_back({{"sceneName", sceneNames[i]},
                            {"sceneIndex", static_cast<std::int64_t>(sceneNames.size() - 1 - i)}});
        }
        return Json{{"scenes", list}, {"currentProgramSceneName", programScene}};
    };
}

void FakeOBSServer::accept() {
    socket_ = sockets_.last;
    read_ = 0;
    socket_->serverOpens();
    Json hello{{"obsWebSocketVersion", "5.4.2"}, {"rpcVersion", 1}};
    if (password) hello["authentication"] = {{"challenge", challenge}, {"salt", salt}};
    sendText(Json{{"op", 0}, {"d", hello}}.dump());
}

FakeWebSocket& FakeOBSServer::socket() const {
    return *socket_;
}

void FakeOBSServer::sendText(const std::string& text) {
    socket_->serverSends(text);
}

void FakeOBSServer::sendEvent(const std::string& type, const Json& data) {
    sendText(Json{{"op", 5}, {"d", {{"eventType", type}, {"eventIntent", 1}, {"eventData", data}}}}
                 .dump());
}

void FakeOBSServer::pump() {
    // Answers may make the client send more; go on until it is quiet.
    while (socket_ && socket_->isOpen() && read_ < socket_->sentTexts.size()) {
        const Json message = Json::parse(socket_->sentTexts[read_++]);
        answer(message);
    }
}

void FakeOBSServer::answer(const Json& message) {
    const int op = message.at("op").get<int>();
    const Json& data = message.at("d");
    if (op == 1) {
        identifies.push_back(data);
        if (password) {
            const std::string secret = base64OfSha256(*password + salt);
            const std::string expected = base64OfSha256(secret + challenge);
            if (!data.contains("authentication") || data["authentication"] != expected) {
                socket_->serverCloses(4009, "Authentication failed.");
                return;
            }
        }
        sendText(Json{{"op", 2}, {"d", {{"negotiatedRpcVersion", 1}}}}.dump());
    } else if (op == 3) {
        reidentifies.push_back(data.at("eventSubscriptions").get<std::int64_t>());
        sendText(Json{{"op", 2}, {"d", {{"negotiatedRpcVersion", 1}}}}.dump());
    } else if (op == 6) {
        Request request{data.at("requestType").get<std::string>(),
                        data.at("requestId").get<std::string>(), std::nullopt};
        if (data.contains("requestData")) request.data = data["requestData"];
        requests.push_back(request);
        if (!unanswered.contains(request.type)) reply(request);
    }
}

void FakeOBSServer::reply(const Request& request) {
    const auto handler = handlers.find(request.type);
    std::optional<Json> response;
    if (handler != handlers.end())
        response = handler->second(request.data.value_or(Json::object()));
    Json d{{"requestType", request.type}, {"requestId", request.id}};
    if (response) {
        d["requestStatus"] = {{"result", true}, {"code", 100}};
        if (!response->empty()) d["responseData"] = *response;
    } else {
        d["requestStatus"] = {
            {"result", false}, {"code", 600}, {"comment", "No source was found."}};
    }
    sendText(Json{{"op", 7}, {"d", d}}.dump());
}

std::vector<std::string> FakeOBSServer::requestTypes() const {
    std::vector<std::string> types;
    for (const auto& request : requests) types.push_back(request.type);
    return types;
}

std::optional<Json> FakeOBSServer::lastData(const std::string& type) const {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (it->type == type) return it->data.value_or(Json::object());
    }
    return std::nullopt;
}

}  // namespace veldrin::test
