#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/LinuxSocketFactory.h"
#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"

namespace veldrin::test {
namespace {

std::unique_ptr<DatagramSocket> bind(SocketFactory& sockets, int port) {
    auto bound = sockets.bindDatagram(BindScope::loopback, port);
    if (!std::holds_alternative<std::unique_ptr<DatagramSocket>>(bound)) return nullptr;
    return std::move(std::get<std::unique_ptr<DatagramSocket>>(bound));
}

// The link and a stand-in for the script meet over real loopback datagrams.
TEST(AbletonLiveLoopback, HelloIsAnsweredAndTheLinkConnects) {
    LinuxSocketFactory sockets;
    QtScheduler scheduler;
    auto script = bind(sockets, 0);
    ASSERT_NE(script, nullptr);
    std::vector<Json> toScript;
    auto heard = script->received.connect([&](std::string_view bytes, const DatagramSender&) {
        toScript.push_back(Json::parse(bytes, nullptr, false));
    });

    // A free port for the link's listener: bound once here, then given back.
    int listenPort = 0;
    {
        auto probe = bind(sockets, 0);
        ASSERT_NE(probe, nullptr);
        listenPort = probe->port();
    }
    AbletonLive live{{sockets, scheduler, scheduler, listenPort, script->port()}};
    live.retain();
    ASSERT_TRUE(spinUntil([&] { return !toScript.empty(); }));
    EXPECT_EQ(toScript[0], (Json{{"cmd", "hello"}}));

    script->send(R"({"type":"tracks","tracks":[{"name":"Bass"}],"selected":0})", "127.0.0.1",
                 listenPort);
    ASSERT_TRUE(spinUntil([&] { return *live.isConnected; }));
    EXPECT_EQ(live.track(0)->name, "Bass");
    ASSERT_TRUE(spinUntil([&] { return toScript.size() >= 2; }));
    EXPECT_EQ(toScript[1], (Json{{"cmd", "showBox"}, {"on", false}}));
    live.release();
}

}  // namespace
}  // namespace veldrin::test
