#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/LinuxSocketFactory.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

// Everything one end of a connection saw.
struct Transcript {
    explicit Transcript(StreamSocket& socket) {
        links.push_back(socket.connected.connect([this] { connected = true; }));
        links.push_back(
            socket.received.connect([this](std::string_view bytes) { bytesIn += bytes; }));
        links.push_back(socket.endOfInput.connect([this] { inputEnded = true; }));
        links.push_back(
            socket.bytesWritten.connect([this](std::size_t count) { bytesWritten += count; }));
        links.push_back(socket.closed.connect([this](const std::optional<TransportError>& error) {
            closed = true;
            closeError = error;
        }));
    }
    bool connected = false;
    std::string bytesIn;
    bool inputEnded = false;
    std::size_t bytesWritten = 0;
    bool closed = false;
    std::optional<TransportError> closeError;
    std::vector<Connection> links;
};

// A server that echoes "got <bytes>" once the client half-closed, then half-closes too.
struct HalfCloseServer {
    std::unique_ptr<StreamSocket> socket;
    std::unique_ptr<Transcript> transcript;
    std::optional<StreamPeer> peer;
    Connection onEnd;

    Listener::AcceptHandler acceptor() {
        return [this](std::unique_ptr<StreamSocket> accepted, const StreamPeer& from) {
            socket = std::move(accepted);
            peer = from;
            transcript = std::make_unique<Transcript>(*socket);
            onEnd = socket->endOfInput.connect([this] {
                socket->send("got " + transcript->bytesIn);
                socket->shutdownWrite();
            });
        };
    }
};

void expectHalfCloseRoundTrip(StreamSocket& client, HalfCloseServer& server) {
    Transcript seen(client);
    client.send("ping");
    client.shutdownWrite();  // the server must still be able to answer after this
    ASSERT_TRUE(spinUntil([&] { return seen.closed; }));
    EXPECT_TRUE(seen.connected);
    EXPECT_EQ(seen.bytesIn, "got ping");
    EXPECT_EQ(seen.bytesWritten, 4u);  // "ping", announced after the call that sent it
    EXPECT_TRUE(seen.inputEnded);
    EXPECT_EQ(seen.closeError, std::nullopt);
    ASSERT_TRUE(server.transcript);
    EXPECT_TRUE(server.transcript->inputEnded);
    EXPECT_TRUE(spinUntil([&] { return server.transcript->closed; }));
}

TEST(LinuxSocketFactory, LoopbackTcpCarriesBytesBothWaysAcrossAHalfClose) {
    LinuxSocketFactory sockets;
    HalfCloseServer server;
    auto listening = sockets.listen(BindScope::loopback, 0, server.acceptor());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Listener>>(listening));
    const int port = std::get<std::unique_ptr<Listener>>(listening)->port();
    ASSERT_GT(port, 0);

    auto client = sockets.connect("127.0.0.1", port, 3);
    expectHalfCloseRoundTrip(*client, server);
    ASSERT_TRUE(server.peer.has_value());
    EXPECT_EQ(server.peer->address, "127.0.0.1");
    EXPECT_FALSE(server.peer->uid.has_value());

    // With the listener gone, the same port refuses; a bad port never gets that far.
    std::get<std::unique_ptr<Listener>>(listening).reset();
    struct Case {
        std::string name;
        std::string host;
        int port;
        TransportError::Kind kind;
    };
    for (const Case& c :
         std::vector<Case>{{"closed port", "localhost", port, TransportError::Kind::refused},
                           {"port 0", "127.0.0.1", 0, TransportError::Kind::invalidAddress},
                           {"empty brackets", "[]", 80, TransportError::Kind::invalidAddress}}) {
        auto failing = sockets.connect(c.host, c.port, 3);
        Transcript seen(*failing);
        ASSERT_TRUE(spinUntil([&] { return seen.closed; })) << c.name;
        ASSERT_TRUE(seen.closeError.has_value()) << c.name;
        EXPECT_EQ(seen.closeError->kind, c.kind) << c.name << ": " << seen.closeError->message;
        EXPECT_FALSE(seen.connected) << c.name;
    }
}

TEST(LinuxSocketFactory, ConnectsToAnIPv6LiteralWrittenWithOrWithoutBrackets) {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHostIPv6, 0)) GTEST_SKIP() << "no IPv6 loopback here";
    LinuxSocketFactory sockets;
    for (const std::string host : {"[::1]", "::1"}) {
        auto client = sockets.connect(host, server.serverPort(), 3);
        Transcript seen(*client);
        EXPECT_TRUE(spinUntil([&] { return seen.connected || seen.closed; })) << host;
        EXPECT_TRUE(seen.connected)
            << host << ": " << (seen.closeError ? seen.closeError->message : "");
    }
}

TEST(LinuxSocketFactory, UnixListenerKeepsItsFolderPrivateAndNamesThePeersUser) {
    QTemporaryDir root;
    const std::string folder = root.path().toStdString() + "/Veldrin";
    const std::string path = folder + "/plugin.sock";
    LinuxSocketFactory sockets;
    HalfCloseServer server;
    auto listening = sockets.listenUnix(path, server.acceptor());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Listener>>(listening));

    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto client = sockets.connectUnix(path, 3);
    expectHalfCloseRoundTrip(*client, server);
    ASSERT_TRUE(server.peer.has_value());
    EXPECT_EQ(server.peer->uid, ::getuid());
}

// A socket file left by a crashed run is replaced; a live one of another running instance is
// not, nor is a file that isn't a socket. The folder is made private again even when it
// existed with wider permissions, and the socket is the user's alone.
TEST(LinuxSocketFactory, UnixListenerReplacesOnlyAStaleSocketAndKeepsItPrivate) {
    QTemporaryDir root;
    const std::string folder = root.path().toStdString() + "/Veldrin";
    const std::string path = folder + "/plugin.sock";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    {
        // A listener that dies without cleaning up leaves its socket file behind.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(stale);
    }
    LinuxSocketFactory sockets;
    HalfCloseServer server;
    auto listening = sockets.listenUnix(path, server.acceptor());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Listener>>(listening))
        << std::get<TransportError>(listening).message;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "folder";
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "socket";
    EXPECT_EQ(QDir(QString::fromStdString(folder))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"plugin.sock"})
        << "no temporary name is left behind";

    // A second instance leaves the live socket alone; the first one goes on serving.
    auto second = sockets.listenUnix(path, [](std::unique_ptr<StreamSocket>, const StreamPeer&) {});
    ASSERT_TRUE(std::holds_alternative<TransportError>(second));
    EXPECT_EQ(std::get<TransportError>(second).kind, TransportError::Kind::refused);
    auto client = sockets.connectUnix(path, 3);
    expectHalfCloseRoundTrip(*client, server);

    // Stopping removes the socket file.
    std::get<std::unique_ptr<Listener>>(listening).reset();
    EXPECT_NE(::lstat(path.c_str(), &info), 0);

    struct Case {
        std::string name;
        std::string path;
        TransportError::Kind kind;
    };
    const std::string regular = folder + "/notes.txt";
    ASSERT_TRUE(QFile(QString::fromStdString(regular)).open(QIODevice::WriteOnly));
    for (const Case& c :
         std::vector<Case>{{"a file that isn't a socket", regular, TransportError::Kind::refused},
                           {"108 bytes", folder + "/" + std::string(107 - folder.size(), 'x'),
                            TransportError::Kind::invalidAddress},
                           {"empty", "", TransportError::Kind::invalidAddress}}) {
        auto failing =
            sockets.listenUnix(c.path, [](std::unique_ptr<StreamSocket>, const StreamPeer&) {});
        ASSERT_TRUE(std::holds_alternative<TransportError>(failing)) << c.name;
        EXPECT_EQ(std::get<TransportError>(failing).kind, c.kind) << c.name;
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(regular)));
}

// Only root can play another user; elsewhere the folder's mode already keeps others out.
TEST(LinuxSocketFactory, UnixListenerClosesAnotherUsersConnectionUnannounced) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    QTemporaryDir root;
    ::chmod(root.path().toLocal8Bit().constData(), 0755);
    const std::string folder = root.path().toStdString() + "/Veldrin";
    const std::string path = folder + "/plugin.sock";
    LinuxSocketFactory sockets;
    int accepted = 0;
    auto listening = sockets.listenUnix(
        path, [&](std::unique_ptr<StreamSocket>, const StreamPeer&) { ++accepted; });
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Listener>>(listening));
    ::chmod(folder.c_str(), 0755);  // let the other user reach the socket at all
    ::chmod(path.c_str(), 0777);

    const pid_t child = ::fork();
    if (child == 0) {
        // As "nobody": connect and expect the listener to hang up without a byte.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) ::_exit(3);
        char byte = 0;
        ::_exit(::recv(fd, &byte, 1, 0) == 0 ? 0 : 4);
    }
    int status = -1;
    ASSERT_TRUE(spinUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no setuid, 3: connect failed, 4: not hung up";
    QCoreApplication::processEvents();
    EXPECT_EQ(accepted, 0);
}

TEST(LinuxSocketFactory, LoopbackDatagramsArriveWithTheirSender) {
    LinuxSocketFactory sockets;
    auto first = sockets.bindDatagram(BindScope::loopback, 0);
    auto second = sockets.bindDatagram(BindScope::loopback, 0);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<DatagramSocket>>(first));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<DatagramSocket>>(second));
    auto& live = *std::get<std::unique_ptr<DatagramSocket>>(first);
    auto& script = *std::get<std::unique_ptr<DatagramSocket>>(second);
    std::vector<std::pair<std::string, DatagramSender>> got;
    auto link = script.received.connect([&](std::string_view bytes, const DatagramSender& from) {
        got.emplace_back(std::string(bytes), from);
    });

    live.send("{\"type\":\"hello\"}", "127.0.0.1", script.port());
    ASSERT_TRUE(spinUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].first, "{\"type\":\"hello\"}");
    EXPECT_EQ(got[0].second, (DatagramSender{"127.0.0.1", live.port()}));

    auto taken = sockets.bindDatagram(BindScope::loopback, live.port());
    ASSERT_TRUE(std::holds_alternative<TransportError>(taken));
    EXPECT_FALSE(std::get<TransportError>(taken).message.empty());
}

}  // namespace
}  // namespace veldrin::test
