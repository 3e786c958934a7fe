#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/QtHttpClient.h"
#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/InMemoryStore.h"
#include "TestCertificate.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin::test {
namespace {

constexpr const char* kBridgeID = "001788fffe123456";
constexpr const char* kAppKey = "loopback-app-key";

// A Hue bridge on loopback over TLS: answers the v1 "lights" and "groups" reads and keeps
// every request byte it decrypted, so a test can tell whether the app key ever reached it.
class LoopbackHueBridge : public QTcpServer {
  public:
    explicit LoopbackHueBridge(const TestCertificate& identity) : identity_(identity) {
        listen(QHostAddress::LocalHost, 0);
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(serverPort()); }

    int connections = 0;
    QByteArray received;

  protected:
    void incomingConnection(qintptr descriptor) override {
        ++connections;
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(identity_.certificate);
        socket->setPrivateKey(identity_.key);
        auto pending = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, pending] {
            const QByteArray bytes = socket->readAll();
            received += bytes;
            *pending += bytes;
            const auto end = pending->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray requestLine = pending->left(pending->indexOf("\r\n"));
            pending->remove(0, end + 4);
            answer(*socket, requestLine);
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

  private:
    static void answer(QSslSocket& socket, const QByteArray& requestLine) {
        const QByteArray prefix = QByteArray("GET /api/") + kAppKey + "/";
        QByteArray body = R"([{"error":{"type":3,"description":"resource not available"}}])";
        if (requestLine == prefix + "lights HTTP/1.1") {
            body = R"({"1":{"name":"Desk","type":"Dimmable light"},
                       "2":{"name":"Globe","type":"Color light"}})";
        } else if (requestLine == prefix + "groups HTTP/1.1") {
            body = R"({"3":{"name":"Office","type":"Room","lights":["1","2"]}})";
        }
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket.disconnectFromHost();
    }

    TestCertificate identity_;
};

class HueLoopbackTlsTests : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    QtHttpClient http;
    QtScheduler scheduler;
    FakeServiceBrowser browser;
    InMemoryStore defaults;
    HueBridgeClient client{{http, browser, scheduler, defaults, "Studio", "https://cloud.test/"}};

    NetworkSettings pairedWith(const LoopbackHueBridge& bridge, std::string pin) const {
        NetworkSettings settings;
        settings.hueBridgeHost = bridge.host();
        settings.hueAppKey = kAppKey;
        settings.hueBridgeID = kBridgeID;
        settings.hueCertFingerprint = std::move(pin);
        return settings;
    }
    bool loadSettled() {
        return !*client.isLoadingResources &&
               (!client.resources->empty() || client.resourcesError->has_value());
    }
};

std::vector<std::string> namesOf(const std::vector<HueResource>& resources) {
    std::vector<std::string> names;
    for (const auto& resource : resources) names.push_back(resource.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(HueLoopbackTlsTests, APinnedBridgeServesItsLightsAndRoomsOverTls) {
    const TestCertificate identity = makeCertificate(folder, "bridge", QString("/CN=") + kBridgeID);
    LoopbackHueBridge bridge(identity);
    ASSERT_TRUE(bridge.isListening());

    client.loadResources(pairedWith(bridge, identity.fingerprint), true);
    ASSERT_TRUE(spinUntil([&] { return loadSettled(); }));

    EXPECT_FALSE(client.resourcesError->has_value()) << client.resourcesError->value_or("");
    const std::vector<std::string> names = namesOf(*client.resources);
    EXPECT_NE(std::find(names.begin(), names.end(), "Desk"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Globe"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Office"), names.end());
    ASSERT_TRUE(client.room("1").has_value());
    EXPECT_EQ(client.room("1")->name, "Office");
    EXPECT_TRUE(bridge.received.contains(QByteArray("GET /api/") + kAppKey + "/lights"));
    EXPECT_TRUE(bridge.received.contains(QByteArray("GET /api/") + kAppKey + "/groups"));
}

TEST_F(HueLoopbackTlsTests, ABridgeWithAnotherCertificateNeverReceivesTheAppKey) {
    // Same bridge id in both: only the pinned fingerprint tells them apart.
    const TestCertificate pinned = makeCertificate(folder, "pinned", QString("/CN=") + kBridgeID);
    const TestCertificate impostor =
        makeCertificate(folder, "impostor", QString("/CN=") + kBridgeID);
    ASSERT_NE(pinned.fingerprint, impostor.fingerprint);
    LoopbackHueBridge bridge(impostor);
    ASSERT_TRUE(bridge.isListening());

    client.loadResources(pairedWith(bridge, pinned.fingerprint), true);
    ASSERT_TRUE(spinUntil([&] { return loadSettled(); }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);  // late bytes would show here

    EXPECT_TRUE(client.resourcesError->has_value());
    EXPECT_TRUE(client.resources->empty());
    EXPECT_GE(bridge.connections, 1) << "the load never reached the bridge";
    EXPECT_TRUE(bridge.received.isEmpty())
        << "the bridge received: " << bridge.received.toStdString();
}

}  // namespace
}  // namespace veldrin::test
