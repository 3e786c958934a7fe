#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/LinuxSocketFactory.h"
#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin::test {
namespace {

using namespace std::string_literals;

// The client follows a property of a stand-in engine over a real loopback TCP connection:
// its command reaches the engine byte for byte, and a value frame the engine writes in two
// pieces reaches the subscriber once, whole.
TEST(UAMixerLoopback, SubscribesAndHearsAValueSentInTwoPieces) {
    LinuxSocketFactory sockets;
    QtScheduler scheduler;
    SequentialRandomSource random;

    std::unique_ptr<StreamSocket> engine;
    std::string heard;
    Connection reading;
    auto listening = sockets.listen(
        BindScope::loopback, 0, [&](std::unique_ptr<StreamSocket> socket, const StreamPeer&) {
            engine = std::move(socket);
            reading = engine->received.connect([&](std::string_view bytes) { heard += bytes; });
        });
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Listener>>(listening));
    const int port = std::get<std::unique_ptr<Listener>>(listening)->port();

    UAMixerClient::Options options;
    options.host = "127.0.0.1";
    options.port = port;
    UAMixerClient client{sockets, scheduler, random, options};
    std::vector<Json> values;
    Connection subscription = client.subscribe("/devices/0/inputs/3/Mute",
                                               [&](const Json& value) { values.push_back(value); });

    const std::string expected = "subscribe /devices/0/inputs/3/Mute\0"s;
    ASSERT_TRUE(spinUntil([&] { return heard.size() >= expected.size(); })) << heard;
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(client.isConnected());

    // Half a frame is held back, not delivered.
    engine->send(R"({"path":"/devices/0/inputs/3/Mute/va)");
    EXPECT_FALSE(spinUntil([&] { return !values.empty(); }, 200));
    engine->send(R"(lue","data":true})"s + '\0');
    ASSERT_TRUE(spinUntil([&] { return !values.empty(); }));
    EXPECT_EQ(values, std::vector<Json>{Json(true)});
    client.close();
}

}  // namespace
}  // namespace veldrin::test
