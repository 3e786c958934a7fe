#include <gtest/gtest.h>

#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/QtHttpClient.h"
#include "SpinEventLoop.h"
#include "TestCertificate.h"

namespace veldrin::test {
namespace {

// A one-page HTTPS server on loopback that keeps every request byte it decrypted.
class TlsServer : public QTcpServer {
  public:
    explicit TlsServer(const TestCertificate& identity) : identity_(identity) {
        listen(QHostAddress::LocalHost, 0);
    }
    QByteArray received;

  protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(identity_.certificate);
        socket->setPrivateKey(identity_.key);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            received += socket->readAll();
            if (received.contains("\r\n\r\n") && received.endsWith("secret body")) {
                socket->write(
                    "HTTP/1.1 201 Created\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            }
        });
        socket->startServerEncryption();
    }

  private:
    TestCertificate identity_;
};

TEST(QtHttpClient, TheTrustRuleSeesTheCertificateBeforeTheRequestLeaves) {
    QTemporaryDir folder;
    const TestCertificate bridge = makeCertificate(folder, "bridge", "/CN=001788fffe123456");
    const TestCertificate other = makeCertificate(folder, "other", "/CN=001788fffe999999");
    const TestCertificate anonymous =
        makeCertificate(folder, "anonymous", "/O=Nobody in particular");
    auto expectName = [](const PeerCertificate& c) { return c.commonName == "001788fffe123456"; };
    auto pinTo = [](std::string pin) {
        return [pin](const PeerCertificate& c) { return c.sha256Fingerprint == pin; };
    };
    struct Case {
        std::string name;
        const TestCertificate& presented;
        TrustEvaluator trust;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"right common name", bridge, expectName, true},
        {"other common name", other, expectName, false},
        {"no common name", anonymous, expectName, false},
        {"pinned fingerprint, any name", other, pinTo(other.fingerprint), true},
        {"changed fingerprint", bridge, pinTo(other.fingerprint), false},
    };

    QtHttpClient http;
    for (const Case& c : cases) {
        TlsServer server(c.presented);
        std::optional<HttpResult> result;
        HttpRequest request{"POST",
                            "https://127.0.0.1:" + std::to_string(server.serverPort()) + "/api",
                            {{"Content-Type", "application/json"}},
                            "secret body",
                            5,
                            c.trust};
        Task call = http.send(request, [&](const HttpResult& r) { result = r; });
        ASSERT_TRUE(spinUntil([&] { return result.has_value(); })) << c.name;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);  // late bytes would show here

        if (c.accepted) {
            ASSERT_TRUE(std::holds_alternative<HttpResponse>(*result)) << c.name;
            const auto& response = std::get<HttpResponse>(*result);
            EXPECT_EQ(response.status, 201) << c.name;
            EXPECT_EQ(response.body, "ok") << c.name;
            ASSERT_TRUE(response.certificate.has_value()) << c.name;
            EXPECT_EQ(response.certificate->sha256Fingerprint, c.presented.fingerprint) << c.name;
            EXPECT_TRUE(server.received.endsWith("secret body")) << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<TransportError>(*result)) << c.name;
            EXPECT_EQ(std::get<TransportError>(*result).kind, TransportError::Kind::untrustedPeer)
                << c.name;
            EXPECT_TRUE(server.received.isEmpty())
                << c.name << " received: " << server.received.toStdString();
        }
    }
}

// An event stream's server: answers the request with the response head; the test sends the
// body piece by piece and hangs up.
class EventStreamServer : public QTcpServer {
  public:
    EventStreamServer() { listen(QHostAddress::LocalHost, 0); }

    bool hasAnswered() const { return socket_ != nullptr; }
    void send(const QByteArray& piece) { socket_->write(piece); }
    void hangUp() { socket_->disconnectFromHost(); }

  protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            request_ += socket->readAll();
            if (!request_.contains("\r\n\r\n") || socket_) return;
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
            socket_ = socket;
        });
    }

  private:
    QByteArray request_;
    QTcpSocket* socket_ = nullptr;
};

// How the body arrives in reads is up to the network; each piece that must come in a read of
// its own is sent once the client showed it has read what came before.
TEST(QtHttpClient, EventStreamJoinsSplitLinesAndDropsARunPastItsCap) {
    EventStreamServer server;
    std::optional<int> status;
    std::vector<std::string> lines;
    std::optional<std::optional<TransportError>> end;
    EventStreamHandlers handlers;
    handlers.onResponse = [&](const HttpResponse& head) { status = head.status; };
    handlers.onLine = [&](std::string_view line) { lines.emplace_back(line); };
    handlers.onEnd = [&](const std::optional<TransportError>& error) { end = error; };
    handlers.maxLineBytes = 64;

    QtHttpClient http;
    Task stream = http.openEventStream(
        {"GET",
         "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/eventstream/clip/v2",
         {{"Accept", "text/event-stream"}},
         {},
         10,
         {}},
        handlers);
    ASSERT_TRUE(spinUntil([&] { return server.hasAnswered(); }));
    server.send("id: 1\ndata: [{\"type\":");
    ASSERT_TRUE(spinUntil([&] { return !lines.empty(); }));
    server.send("\"update\"}]\r\n: keep-alive\n");
    ASSERT_TRUE(spinUntil([&] { return lines.size() >= 3; }));
    server.send(QByteArray(100, 'x') + "\n");  // a line longer than the cap
    server.hangUp();
    ASSERT_TRUE(spinUntil([&] { return end.has_value(); }));

    EXPECT_EQ(status, 200);
    EXPECT_EQ(lines, (std::vector<std::string>{"id: 1", "data: [{\"type\":\"update\"}]\r",
                                               ": keep-alive"}));
    EXPECT_EQ(*end, std::nullopt);
}

}  // namespace
}  // namespace veldrin::test

namespace veldrin::test {
namespace {

TEST(QtHttpClient, ASilentServerEndsTheRequestWithATimeOut) {
    QTcpServer silent;  // accepts (through its backlog) and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QtHttpClient http;
    std::optional<HttpResult> result;
    Task call = http.send(
        {"GET", "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/", {}, {}, 0.3, {}},
        [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<TransportError>(*result));
    EXPECT_EQ(std::get<TransportError>(*result).kind, TransportError::Kind::timedOut)
        << std::get<TransportError>(*result).message;

    std::optional<HttpResult> invalid;
    Task bad = http.send({"GET", "ftp://example/", {}, {}, 1, {}},
                         [&](const HttpResult& r) { invalid = r; });
    EXPECT_FALSE(invalid.has_value());  // never from inside the call
    ASSERT_TRUE(spinUntil([&] { return invalid.has_value(); }));
    EXPECT_EQ(std::get<TransportError>(*invalid).kind, TransportError::Kind::invalidAddress);
}

// The network threads (one per request under way) living in this process.
int networkThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.starts_with("QNetworkAccess")) ++count;
    }
    return count;
}

// Waits, without running the event loop, until `count` network threads are left (the system
// takes a moment to remove a thread that ended).
bool networkThreadsEndAt(int count) {
    for (int waited = 0; waited < 20000; ++waited) {
        if (networkThreads() == count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A request's network thread ends with its task, not at some later turn of the event loop:
// one left running raced the program's exit, where the TLS library is torn down.
TEST(QtHttpClient, ADroppedRequestEndsItsNetworkThreadAtOnce) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QtHttpClient http;
    ASSERT_TRUE(networkThreadsEndAt(0)) << "a thread of an earlier request is left";
    {
        Task call = http.send(
            {"GET", "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/", {}, {}, 5, {}},
            [](const HttpResult&) {});
        ASSERT_TRUE(spinUntil([&] { return networkThreads() == 1; }));
    }
    EXPECT_TRUE(networkThreadsEndAt(0));
}

}  // namespace
}  // namespace veldrin::test
