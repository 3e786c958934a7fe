#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeHttpClient.h"
#include "Support/ManualScheduler.h"
#include "Support/PairedHueBridge.h"
#include "VeldrinCore/Targets/Hue/HueBridgeQueue.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"
#include "VeldrinCore/Targets/Hue/LatestValueSender.h"

namespace veldrin::hue_bridge_queue_tests {
namespace {

constexpr const char* kBase = "https://10.0.0.2/api/key1/";

class HueBridgeQueueTests : public ::testing::Test {
  protected:
    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    HueBridgeQueue queue{http, scheduler, scheduler, test::pairedHueBridge()};
    std::vector<std::string> results;

    HueBridgeQueue::Completion record(std::string who) {
        return [this, who](const HueReply& reply) {
            if (const auto* error = std::get_if<HueAPIError>(&reply)) {
                results.push_back(who + ": " + error->message);
            } else {
                results.push_back(who + ": " + std::get<Json>(reply).dump());
            }
        };
    }
    void read(const std::string& path, std::string who) {
        queue.request("GET", path, std::nullopt, record(std::move(who)));
    }
    void write(const std::string& path, std::string who) {
        queue.request("PUT", path, Json{{"on", true}}, record(std::move(who)));
    }
    std::string url(std::size_t index) { return http.exchange(index).request.url; }
};

TEST_F(HueBridgeQueueTests, OverlappingReadsOfOnePathShareOneRequest) {
    read("lights/1", "a");
    read("lights/1", "b");
    read("lights/1", "c");
    read("lights/1", "d");
    ASSERT_EQ(http.count(), 1u);
    http.respond(0, 200, R"({"on":true})");
    EXPECT_EQ(results, (std::vector<std::string>{"a: {\"on\":true}", "b: {\"on\":true}",
                                                 "c: {\"on\":true}", "d: {\"on\":true}"}));
    read("lights/1", "e");
    scheduler.advance(0.1);
    EXPECT_EQ(http.count(), 2u) << "a read after the result is a new request";
}

TEST_F(HueBridgeQueueTests, AtMostFourAtOnceAndEachFinishLetsTheOldestWriteThrough) {
    for (int i = 0; i < 10; ++i) write("lights/" + std::to_string(i) + "/state", "w");
    ASSERT_EQ(http.count(), 4u);
    for (std::size_t done = 0; done < 6; ++done) {
        http.respond(done, 200, "[]");
        ASSERT_EQ(http.count(), 5 + done) << "after " << done + 1 << " finished";
        EXPECT_EQ(url(4 + done), kBase + ("lights/" + std::to_string(4 + done) + "/state"));
        EXPECT_EQ(http.pendingCount(), 4u);
    }
    http.fail(6, TransportError::Kind::timedOut, "Timed out.");
    EXPECT_EQ(results.back(), "w: Timed out.");
    EXPECT_EQ(http.pendingCount(), 3u);
}

TEST_F(HueBridgeQueueTests, ReadsStartATenthApartAndAtMostTwoAtOnce) {
    read("lights/1", "a");
    read("lights/2", "b");
    read("lights/3", "c");
    EXPECT_EQ(http.count(), 1u);
    scheduler.advance(0.099);
    EXPECT_EQ(http.count(), 1u);
    scheduler.advance(0.001);
    EXPECT_EQ(http.count(), 2u);
    scheduler.advance(1);
    EXPECT_EQ(http.count(), 2u) << "two reads under way hold the third back";
    http.respond(0, 200, "{}");
    EXPECT_EQ(http.count(), 3u) << "long after the last start, no spacing is due";
    EXPECT_EQ(url(2), std::string(kBase) + "lights/3");
}

TEST_F(HueBridgeQueueTests, AWaitingWriteHoldsReadsBack) {
    for (int i = 0; i < 5; ++i) write("lights/1/state", "w");
    EXPECT_EQ(http.count(), 4u);
    read("lights/1", "r");
    http.respond(0, 200, "[]");
    EXPECT_EQ(http.exchange(4).request.method, "PUT") << "the write goes first";
    http.respond(1, 200, "[]");
    ASSERT_EQ(http.count(), 6u);
    EXPECT_EQ(http.exchange(5).request.method, "GET");
}

TEST_F(HueBridgeQueueTests, ColourAnnouncementsSkipTheSenderAndMarkTheResource) {
    std::vector<std::string> told;
    queue.listenForColor("lights/1", 1, [&](std::optional<double> hue) {
        told.push_back("1:" + (hue ? std::to_string(*hue) : std::string("none")));
    });
    queue.listenForColor("lights/1", 2, [&](std::optional<double> hue) {
        told.push_back("2:" + (hue ? std::to_string(*hue) : std::string("none")));
    });
    queue.announceColor(0.5, "lights/1", 1);
    queue.announceColor(std::nullopt, "lights/1", 1);
    EXPECT_EQ(told, (std::vector<std::string>{"2:0.500000", "2:none"}));

    EXPECT_FALSE(queue.colorRecentlySet("lights/2"));
    queue.announceColor(0.1, "lights/2", 9);  // nobody listens: still marked
    EXPECT_TRUE(queue.colorRecentlySet("lights/2"));
    scheduler.advance(2.999);
    EXPECT_TRUE(queue.colorRecentlySet("lights/2"));
    scheduler.advance(0.001);
    EXPECT_FALSE(queue.colorRecentlySet("lights/2"));

    queue.stopListeningForColor("lights/1", 2);
    queue.announceColor(0.7, "lights/1", 1);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(HueBridgeQueueTests, RequestsGoOnlyToTheBridgeWithThePinnedCertificate) {
    write("lights/1/state", "w");
    EXPECT_FALSE(http.presentCertificate(0, PeerCertificate{"beef", "001788fffe123456"}));
    EXPECT_FALSE(http.exchange(0).delivered);
    EXPECT_EQ(results.back(), "w: The server's certificate was refused.");
    write("lights/1/state", "w");
    EXPECT_TRUE(http.presentCertificate(1, PeerCertificate{"F00D", std::nullopt}));
}

TEST(HueLightServicesTests, BridgesAreKeyedByHostKeyPinAndId) {
    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    HueLightServices services{http, scheduler, scheduler};
    const NetworkSettings base = test::pairedHueBridge();
    auto renamed = base;
    renamed.hueBridgeName = "Other name";
    auto repinned = base;
    repinned.hueCertFingerprint = "beef";
    auto otherHost = base;
    otherHost.hueBridgeHost = "10.0.0.3";
    EXPECT_EQ(services.queue(base), services.queue(renamed));
    EXPECT_NE(services.queue(base), services.queue(repinned));
    EXPECT_NE(services.queue(base), services.queue(otherHost));
    EXPECT_EQ(services.eventStream(base), services.eventStream(renamed));
    EXPECT_NE(services.eventStream(base), services.eventStream(repinned));
}

// The sender, with sends the test finishes by hand.
class LatestValueSenderTests : public ::testing::Test {
  protected:
    test::ManualScheduler scheduler;
    std::vector<int> sent;
    std::function<void()> finishSend;
    LatestValueSender<int> sender{scheduler, 0.1, [this](const int& value, auto done) {
                                      sent.push_back(value);
                                      finishSend = std::move(done);
                                  }};
};

TEST_F(LatestValueSenderTests, ABurstSendsItsFirstAndItsLastValue) {
    for (int value = 1; value <= 5; ++value) sender.submit(value);
    EXPECT_EQ(sent, (std::vector<int>{1}));
    scheduler.advance(1);
    EXPECT_EQ(sent, (std::vector<int>{1})) << "the pause starts when the send finishes";
    finishSend();
    scheduler.advance(0.099);
    EXPECT_EQ(sent, (std::vector<int>{1}));
    scheduler.advance(0.001);
    EXPECT_EQ(sent, (std::vector<int>{1, 5}));
}

TEST_F(LatestValueSenderTests, RepeatsAreSentAndAQuietSenderSendsAtOnce) {
    sender.submit(3);
    sender.submit(3);
    finishSend();
    scheduler.advance(0.1);
    EXPECT_EQ(sent, (std::vector<int>{3, 3})) << "values are not compared";
    finishSend();
    finishSend();  // a second call changes nothing
    scheduler.advance(0.1);
    sender.submit(4);
    EXPECT_EQ(sent, (std::vector<int>{3, 3, 4})) << "idle again: no delay";
}

}  // namespace
}  // namespace veldrin::hue_bridge_queue_tests
