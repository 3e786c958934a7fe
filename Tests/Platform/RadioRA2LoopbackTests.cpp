#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/LinuxSocketFactory.h"
#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"
#include "Support/FakeHttpClient.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"

namespace veldrin::test {
namespace {

// The client logs in to a stand-in repeater over a real loopback TCP connection.
TEST(RadioRA2Loopback, LogsInAndTurnsOnMonitoring) {
    LinuxSocketFactory sockets;
    QtScheduler scheduler;
    ManualScheduler httpTime;
    FakeHttpClient http(httpTime);

    std::unique_ptr<StreamSocket> repeater;
    std::string heard;
    Connection reading;
    auto listening = sockets.listen(
        BindScope::loopback, 0, [&](std::unique_ptr<StreamSocket> socket, const StreamPeer&) {
            repeater = std::move(socket);
            reading = repeater->received.connect([&](std::string_view bytes) { heard += bytes; });
            repeater->send("Welcome\r\nlogin: ");
        });
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Listener>>(listening));
    const int port = std::get<std::unique_ptr<Listener>>(listening)->port();

    RadioRA2 client{{sockets, http, scheduler, RadioRA2FactoryLogin{}, ""}};
    client.setSettings({"127.0.0.1:" + std::to_string(port), "", ""});
    client.retain();

    ASSERT_TRUE(spinUntil([&] { return heard == "lutron\r\n"; })) << heard;
    heard.clear();
    repeater->send("password: ");
    ASSERT_TRUE(spinUntil([&] { return heard == "integration\r\n"; })) << heard;
    heard.clear();
    repeater->send("\r\nGNET> ");
    ASSERT_TRUE(spinUntil([&] { return heard.size() >= 51; })) << heard;
    EXPECT_EQ(heard, "#MONITORING,5,1\r\n#MONITORING,3,1\r\n#MONITORING,4,1\r\n");
    EXPECT_TRUE(client.state->isConnected());

    repeater->send("~OUTPUT,5,1,42.00\r\n");
    ASSERT_TRUE(spinUntil([&] { return client.levels->count(5) == 1; }));
    EXPECT_EQ(client.levels->at(5), 42.0);
    client.release();
}

}  // namespace
}  // namespace veldrin::test
