#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeHttpClient.h"
#include "Support/ManualScheduler.h"
#include "Support/PairedHueBridge.h"
#include "VeldrinCore/Targets/Hue/HueEventStream.h"

namespace veldrin::hue_event_stream_tests {
namespace {

class HueEventStreamTests : public ::testing::Test {
  protected:
    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    HueEventStream stream{http, scheduler, test::pairedHueBridge()};
    std::vector<std::string> heard;
    std::vector<bool> observed;
    Connection observer = stream.isConnected().changed.connect(
        [this](bool connected) { observed.push_back(connected); });

    std::uint64_t listen(const std::string& path, const std::string& who) {
        return stream.listen(path, [this, who](const Json& item) {
            heard.push_back(who + " " + item.value("id_v1", std::string()));
        });
    }
    std::size_t last() const { return http.count() - 1; }
};

TEST_F(HueEventStreamTests, TheRequestAsksForEventsUnderThePin) {
    listen("lights/3", "a");
    ASSERT_EQ(http.count(), 1u);
    const auto& request = http.exchange(0).request;
    EXPECT_TRUE(http.exchange(0).isEventStream);
    EXPECT_EQ(request.url, "https://10.0.0.2/eventstream/clip/v2");
    EXPECT_EQ(request.headers,
              (HttpHeaders{{"hue-application-key", "key1"}, {"Accept", "text/event-stream"}}));
    EXPECT_EQ(request.timeoutSeconds, 120);
    EXPECT_EQ(http.exchange(0).stream.maxLineBytes, 1'048'576u);
    listen("lights/4", "b");
    EXPECT_EQ(http.count(), 1u) << "one request for every listener";
    EXPECT_FALSE(http.presentCertificate(0, PeerCertificate{"beef", "001788fffe123456"}));
    EXPECT_FALSE(http.exchange(0).delivered) << "another certificate never receives the key";
}

TEST_F(HueEventStreamTests, UpdatesReachTheListenersOfTheirV1Path) {
    listen("lights/3", "a");
    listen("lights/3", "b");
    listen("groups/3", "g");
    http.startStream(0, 200);
    EXPECT_EQ(observed, (std::vector<bool>{true}));
    http.streamBytes(0, ": hello\nid: 1\nevent: x\n\n");
    http.streamBytes(0, R"(data: [{"type":"update","data":[{"id_v1":"/lights/3"},)");
    EXPECT_TRUE(heard.empty()) << "half a line";
    http.streamBytes(0, R"({"id":"x"},{"id_v1":"/groups/3"}]}])"
                        "\n"
                        R"(data:[{"type":"update","data":[{"id_v1":"/groups/3"}]}])"
                        "\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a /lights/3", "b /lights/3", "g /groups/3",
                                               "g /groups/3"}));
    heard.clear();
    const char* ignored[] = {
        R"(data: [{"type":"add","data":[{"id_v1":"/lights/3"}]}])",
        R"(data: [{"type":"update","data":[{"id_v1":"/lights/3"},1]}])",
        R"(data: [{"type":"update","data":{"id_v1":"/lights/3"}}])",
        R"(data: {"type":"update","data":[{"id_v1":"/lights/3"}]})",
        R"(data: not json)",
        R"(id: [{"type":"update","data":[{"id_v1":"/lights/3"}]}])",
    };
    for (const char* line : ignored) {
        http.streamBytes(0, std::string(line) + "\n");
        EXPECT_TRUE(heard.empty()) << line;
    }
    // Nesting this deep would overflow the stack when a listener copies the update.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    http.streamBytes(
        0, R"(data: [{"type":"update","data":[{"id_v1":"/lights/3","x":)" + deep + "}]}]\n");
    EXPECT_TRUE(heard.empty()) << "an update nesting too deep";
}

TEST_F(HueEventStreamTests, AnOverlongRunIsThrownAwayWithTheLinesReadWithIt) {
    listen("lights/3", "a");
    http.startStream(0, 200);
    const std::string update = R"(data: [{"type":"update","data":[{"id_v1":"/lights/3"}]}])";
    http.streamBytes(0, update + "\n" + std::string(1'048'577, 'x'));
    http.streamBytes(0, "\n" + update + "\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a /lights/3"}));
}

TEST_F(HueEventStreamTests, ARefusedStreamIsReopenedFiveSecondsLater) {
    listen("lights/3", "a");
    http.startStream(0, 403);
    EXPECT_TRUE(observed.empty()) << "never connected, so nothing changed";
    EXPECT_TRUE(http.exchange(0).cancelled);
    scheduler.advance(4.999);
    EXPECT_EQ(http.count(), 1u);
    scheduler.advance(0.001);
    ASSERT_EQ(http.count(), 2u);
    http.startStream(1, 200);
    http.endStream(1, TransportError{TransportError::Kind::timedOut, "silent"});
    EXPECT_EQ(observed, (std::vector<bool>{true, false}));
    scheduler.advance(5);
    EXPECT_EQ(http.count(), 3u);
}

TEST_F(HueEventStreamTests, TheLastListenerLeavingClosesAtOnce) {
    const auto a = listen("lights/3", "a");
    const auto b = listen("lights/4", "b");
    http.startStream(0, 200);
    stream.stopListening(a);
    stream.stopListening(a);  // not registered any more: nothing
    EXPECT_FALSE(http.exchange(0).cancelled);
    stream.stopListening(b);
    EXPECT_TRUE(http.exchange(0).cancelled);
    EXPECT_EQ(observed, (std::vector<bool>{true, false}));

    const auto c = listen("lights/3", "c");
    ASSERT_EQ(http.count(), 2u) << "a new listener opens at once";
    http.startStream(1, 200);
    http.endStream(0);  // the closed request's end arrives late
    EXPECT_FALSE(http.exchange(1).cancelled) << "a stale end does not end the new request";
    EXPECT_EQ(observed, (std::vector<bool>{true, false, true}));

    // A request that ended with a reopening pending: leaving cancels the reopening.
    const auto d = listen("lights/5", "d");
    http.endStream(1);
    stream.stopListening(d);
    stream.stopListening(c);
    scheduler.advance(10);
    EXPECT_EQ(http.count(), 2u);
}

}  // namespace
}  // namespace veldrin::hue_event_stream_tests
