#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "Platform/MicroHttpdListener.h"
#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"

// The core's headers use names that Qt's keywords take (a controller event's `slots`).
#undef slots
#undef signals
#undef emit

#include "Support/WebControllersRig.h"
#include "VeldrinCore/Web/WebServer.h"

namespace veldrin::test::web_server_loopback_tests {
namespace {

// The web server on libmicrohttpd, on the real event loop, at a port of the system's choice.
struct App : WebControllersRig<QtScheduler> {
    MicroHttpdListener listener;
    std::unique_ptr<WebServer> server;

    App() {
        defaults.setBool(WebServer::kEnabledKey, true);
        makeControllers();
        WebServer::Services web{defaults, secrets, scheduler, scheduler, random, listener};
        web.port = 0;
        server = std::make_unique<WebServer>(*devices, web);
    }
};

// Opens the event stream on a fresh connection, reads the answer's head and closes the
// connection at once, as a page does that is reloaded or closed as soon as it loaded. The
// answer's status; 0 when none came.
int openAndCloseStream(int port, const std::string& token) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET /events?page=panel&token=" + token +
                                    " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
                                    "\r\n\r\n";
        ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
        std::string received;
        // The answer comes from the main thread: the loop turns while it is awaited.
        spinUntil([&] {
            char buffer[4096];
            const ssize_t count = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
            return count == 0 || received.find("\r\n\r\n") != std::string::npos;
        });
        if (received.rfind("HTTP/1.1 ", 0) == 0) status = std::stoi(received.substr(9, 3));
    }
    ::close(socket);
    return status;
}

TEST(WebServerLoopback, AThousandQuicklyClosedStreamsEachFindAPlace) {
    App app;
    ASSERT_GT(app.server->port(), 0);
    int refused = 0;
    for (int i = 0; i < 1000; ++i) {
        const int status = openAndCloseStream(app.server->port(), app.server->token());
        ASSERT_NE(status, 0) << "cycle " << i;
        if (status == 503) ++refused;
    }
    EXPECT_EQ(refused, 0);
    RecordProperty("refused", refused);
    EXPECT_TRUE(spinUntil([&] { return app.server->streamCount() == 0; }));
}

}  // namespace
}  // namespace veldrin::test::web_server_loopback_tests
