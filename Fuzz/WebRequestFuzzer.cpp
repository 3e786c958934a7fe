// Requests from anyone on the network: arbitrary methods, paths, queries, headers and peer
// addresses through the access rules and the router. Whatever arrives, a refused request
// changes nothing and opens no stream, a command needs this run's token, a peer elsewhere
// needs the code (but for the pages' style sheets and scripts), and every answer carries the
// no-referrer header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeWebListener.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Web/WebServer.h"

using namespace veldrin;
using namespace veldrin::test;

namespace {

struct Server {
    ManualScheduler scheduler;
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    RecordingTargetFactory targets;
    FakeMidiSystem system;
    FakeFileSystem files;
    MidiEngine midi{system, scheduler, scheduler, files};
    SequentialRandomSource random;
    FakeWebListener listener;
    std::unique_ptr<DeviceManager> devices;
    std::unique_ptr<WebServer> web;
    int edits = 0;

    Server() {
        defaults.setBool(WebServer::kEnabledKey, true);
        defaults.setBool(WebServer::kNetworkKey, true);
        ControllerModels models{
            {"Web Controller", [] { return std::make_unique<WebControllerDriver>(); }}};
        EngineServices services{scheduler, scheduler, defaults,
                                secrets,   targets,   [] { return std::optional<std::string>(); }};
        devices = DeviceManager::make(models, std::move(services), midi);
        web = std::make_unique<WebServer>(
            *devices, WebServer::Services{defaults, secrets, scheduler, scheduler, random, listener,
                                          [] { return std::string("studio"); }});
        web->onEditOnMac = [this](ControlEngine&, std::int64_t slot) {
            FUZZ_CHECK(slot >= 0 && slot < 512);
            ++edits;
        };
    }
};

// Lines of the input: the method, the path, the peer address, then "?name=value" query
// parameters and "name: value" headers. "$token" and "$code" stand for the real ones, so the
// fuzzer also reaches what lies behind the checks.
WebRequest requestFrom(std::string_view text, const std::string& token, const std::string& code) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size() && lines.size() < 64) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    auto real = [&](std::string value) {
        if (value == "$token") return token;
        if (value == "$code") return code;
        return value;
    };
    WebRequest request;
    request.method = lines.size() > 0 ? lines[0] : "GET";
    request.path = lines.size() > 1 ? lines[1] : "/";
    request.peerAddress = lines.size() > 2 ? lines[2] : "127.0.0.1";
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with('?')) {
            const std::size_t equals = line.find('=');
            request.query[line.substr(1, equals - 1)] =
                equals == std::string::npos ? "" : real(line.substr(equals + 1));
        } else if (const std::size_t colon = line.find(": "); colon != std::string::npos) {
            request.headers[line.substr(0, colon)] = real(line.substr(colon + 2));
        }
    }
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server server;
    const std::string code = server.web->code();
    const WebRequest request = requestFrom(
        std::string_view(reinterpret_cast<const char*>(data), size), server.web->token(), code);
    const int editsBefore = server.edits;
    const std::size_t streamsBefore = server.web->streamCount();
    const FakeWebListener::Answer answer = server.listener.get(request);
    const int status = answer.response.status;

    FUZZ_CHECK(answer.response.header("Referrer-Policy") == "no-referrer");
    const bool succeeded = status >= 200 && status < 300;
    if (!succeeded) {
        FUZZ_CHECK(server.edits == editsBefore);
        FUZZ_CHECK(server.web->streamCount() == streamsBefore);
        FUZZ_CHECK(!answer.stream);
    } else {
        FUZZ_CHECK(request.method == "GET");
        const auto host = request.header("host");
        FUZZ_CHECK(host &&
                   WebAccess::hostAllowed(*host, {9033, true, code, {"studio", "studio.local"}}));
        // Only the pages' style sheets and scripts come to other devices without the code.
        const auto route = WebRoutes::find(request.path);
        const bool isPageFile = route && route->route == WebRoute::file;
        if (!WebAccess::isLoopback(request.peerAddress) && !isPageFile) {
            FUZZ_CHECK(request.parameter("code") == code);
        }
        if (request.path == "/act" || request.path == "/events" || request.path == "/control") {
            FUZZ_CHECK(request.parameter("token") == server.web->token());
        }
    }
    if (answer.stream) answer.stream->peerLeaves();
    // Lock-outs and open streams start afresh now and then, so the fuzzer keeps reaching
    // past them.
    static int runs = 0;
    if (++runs % 64 == 0) server.scheduler.advance(61);
    return 0;
}
