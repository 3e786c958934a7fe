#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeHttpClient.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeProcessRunner.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/FakeSocketFactory.h"
#include "Support/FakeWebSocketClient.h"
#include "Support/ManualScheduler.h"

namespace veldrin::test::transport_fakes_tests {
namespace {

TEST(FakeStreamSocket, HoldsBytesUntilConnectedAndReportsThePeersHalfClose) {
    ManualScheduler scheduler;
    FakeSocketFactory sockets(scheduler);
    auto socket = sockets.connect("::1", 4710, 3);
    std::string received;
    bool ended = false;
    auto onBytes = socket->received.connect([&](std::string_view bytes) { received += bytes; });
    auto onEnd = socket->endOfInput.connect([&] { ended = true; });

    socket->send(std::string("hello\0", 6));
    EXPECT_EQ(sockets.lastConnection->sent, "");
    sockets.lastConnection->acceptConnection();
    EXPECT_EQ(sockets.lastConnection->takeSent(), std::string("hello\0", 6));

    sockets.lastConnection->peerSends("{\"a\":");
    sockets.lastConnection->peerSends("1}");
    sockets.lastConnection->peerShutsDownWrite();
    EXPECT_EQ(received, "{\"a\":1}");
    EXPECT_TRUE(ended);
    EXPECT_EQ(sockets.connectAttempts, std::vector<std::string>{"::1:4710"});
}

TEST(FakeStreamSocket, TimesOutInVirtualTimeWhenNobodyAccepts) {
    ManualScheduler scheduler;
    FakeSocketFactory sockets(scheduler);
    auto socket = sockets.connect("127.0.0.1", 23, 2.5);
    std::vector<std::optional<TransportError>> ends;
    auto onClosed = socket->closed.connect([&](const auto& error) { ends.push_back(error); });

    scheduler.advance(2.4);
    EXPECT_TRUE(ends.empty());
    scheduler.advance(0.1);
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_TRUE(ends[0].has_value());
    EXPECT_EQ(ends[0]->kind, TransportError::Kind::timedOut);
    sockets.lastConnection->acceptConnection();  // too late: stays closed
    EXPECT_FALSE(socket->isOpen());
}

TEST(FakeHttpClient, ARefusedCertificateEndsTheRequestBeforeItsBodyIsDelivered) {
    ManualScheduler scheduler;
    FakeHttpClient http(scheduler);
    std::vector<HttpResult> results;
    HttpRequest request{"POST",
                        "https://10.0.0.2/api",
                        {},
                        "{\"devicetype\":\"x\"}",
                        3,
                        [](const PeerCertificate& certificate) {
                            return certificate.commonName == "001788fffe123456";
                        }};
    Task pending = http.send(request, [&](const HttpResult& result) { results.push_back(result); });
    Task other = http.send(request, [&](const HttpResult& result) { results.push_back(result); });

    EXPECT_FALSE(http.presentCertificate(0, {"ab", std::string("001788fffe000000")}));
    EXPECT_FALSE(http.exchange(0).delivered);
    EXPECT_TRUE(http.presentCertificate(1, {"cd", std::string("001788fffe123456")}));
    http.respond(1, 200, "[]");

    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(std::get<TransportError>(results[0]).kind, TransportError::Kind::untrustedPeer);
    EXPECT_EQ(std::get<HttpResponse>(results[1]),
              (HttpResponse{200, {}, "[]", PeerCertificate{"cd", "001788fffe123456"}}));
}

TEST(FakeHttpClient, EventStreamLinesArriveAsTheyCompleteAndSilenceEndsIt) {
    ManualScheduler scheduler;
    FakeHttpClient http(scheduler);
    std::vector<std::string> lines;
    std::optional<std::optional<TransportError>> end;
    EventStreamHandlers handlers;
    handlers.onLine = [&](std::string_view line) { lines.emplace_back(line); };
    handlers.onEnd = [&](const std::optional<TransportError>& error) { end = error; };
    handlers.maxLineBytes = 16;
    Task stream = http.openEventStream({"GET", "https://h/eventstream", {}, {}, 120, {}}, handlers);

    http.startStream(0, 200);
    http.streamBytes(0, "data: [");
    scheduler.advance(100);
    http.streamBytes(0, "]\n: hi\n");
    http.streamBytes(0, "0123456789abcdefXYZ");  // past the cap: thrown away
    http.streamBytes(0, "data: 2\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"data: []", ": hi", "data: 2"}));

    scheduler.advance(119);
    EXPECT_FALSE(end.has_value());
    scheduler.advance(1);
    ASSERT_TRUE(end.has_value() && end->has_value());
    EXPECT_EQ((*end)->kind, TransportError::Kind::timedOut);
}

TEST(FakeWebSocket, TellsACloseFrameFromADroppedConnection) {
    FakeWebSocketClient client;
    auto first = client.open("ws://localhost:4455");
    auto second = client.open("ws://localhost:4455");
    FakeWebSocket& clean = dynamic_cast<FakeWebSocket&>(*first);
    FakeWebSocket& dropped = dynamic_cast<FakeWebSocket&>(*second);
    std::vector<WebSocketClose> closes;
    auto onClean =
        first->closed.connect([&](const WebSocketClose& close) { closes.push_back(close); });
    auto onDrop =
        second->closed.connect([&](const WebSocketClose& close) { closes.push_back(close); });

    clean.serverOpens();
    first->sendText("{\"op\":1}");
    first->close(1001, "bye");
    clean.serverCloses(1001, "bye");
    dropped.serverOpens();
    dropped.drop();

    EXPECT_EQ(clean.sentTexts, std::vector<std::string>{"{\"op\":1}"});
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0], (WebSocketClose{1001, "bye", std::nullopt}));
    EXPECT_EQ(closes[1].code, WebSocketClose::kNoCloseFrame);
    EXPECT_TRUE(closes[1].error.has_value());
}

TEST(FakeProcessRunner, ARunPastItsTimeLimitEndsStoppedAfterTheGracePeriod) {
    ManualScheduler scheduler;
    FakeProcessRunner runner(scheduler);
    std::vector<ProcessOutcome> outcomes;
    ProcessRequest request;
    request.arguments = ProcessRunner::loginShellArguments(runner.loginShell(), "echo $X");
    request.timeLimitSeconds = 10;
    request.graceSeconds = 2;
    request.outputCap = 4;
    Task slow =
        runner.run(request, [&](const ProcessOutcome& outcome) { outcomes.push_back(outcome); });
    Task quick =
        runner.run(request, [&](const ProcessOutcome& outcome) { outcomes.push_back(outcome); });

    runner.exit(1, 0, "123456\n");
    scheduler.advance(11.9);
    ASSERT_EQ(outcomes.size(), 1u);
    scheduler.advance(0.1);
    ASSERT_EQ(outcomes.size(), 2u);

    EXPECT_EQ(runner.at(0).request.arguments,
              (std::vector<std::string>{"/bin/bash", "-l", "-c", "echo $X"}));
    const auto& quickResult = std::get<ProcessResult>(outcomes[0]);
    EXPECT_EQ(quickResult.standardOutput, "1234");
    EXPECT_TRUE(quickResult.outputTruncated);
    const auto& slowResult = std::get<ProcessResult>(outcomes[1]);
    EXPECT_TRUE(slowResult.stoppedAtTimeLimit);
    EXPECT_EQ(slowResult.signal, SIGKILL);
    EXPECT_EQ(ProcessRunner::loginShellArguments("", "x")[0], "/bin/sh");
}

TEST(FakeNotificationBus, ObserversOfANameSeeEveryProcesssPostWithItsPid) {
    auto session = std::make_shared<FakeNotificationBus::Session>();
    FakeNotificationBus provider(session, 401);
    FakeNotificationBus consumer(session, 402);
    std::vector<BusNotification> seen;
    Connection observing = consumer.observe(
        "com.example.conduo.announce", [&](const BusNotification& note) { seen.push_back(note); });

    EXPECT_FALSE(provider.post("com.example.conduo.announce", "{\"port\":1}").has_value());
    provider.post("com.example.conduo.goodbye", "{}");
    observing.disconnect();
    provider.post("com.example.conduo.announce", "{\"port\":2}");

    EXPECT_EQ(seen,
              (std::vector<BusNotification>{{"com.example.conduo.announce", "{\"port\":1}", 401}}));
    session->available = false;
    EXPECT_EQ(provider.post("x", "")->kind, TransportError::Kind::notAvailable);
}

TEST(FakeServiceBrowser, ReportsServicesFoundAndLost) {
    FakeServiceBrowser browser;
    auto browse = browser.browse("_hue._tcp");
    std::vector<std::string> events;
    auto onFound =
        browse->found.connect([&](const ServiceInstance& s) { events.push_back("+" + s.name); });
    auto onLost =
        browse->lost.connect([&](const ServiceInstance& s) { events.push_back("-" + s.name); });
    ServiceInstance bridge{"Hue Bridge - 1A2B3C",
                           "_hue._tcp",
                           "local",
                           "hue.local",
                           "10.0.0.2",
                           443,
                           {{"bridgeid", "001788fffe1a2b3c"}}};
    browser.last->announce(bridge);
    browser.last->withdraw(bridge);
    EXPECT_EQ(events, (std::vector<std::string>{"+Hue Bridge - 1A2B3C", "-Hue Bridge - 1A2B3C"}));
}

}  // namespace
}  // namespace veldrin::test::transport_fakes_tests
