// The core's headers come before Qt's, whose `slots` macro would break them.
#include "Support/RecordingHost.h"
#include "VeldrinCore/Drivers/PlugIn/KKPluginDriver.h"
#include "VeldrinCore/Drivers/PlugIn/PluginLink.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "Platform/LinuxSocketFactory.h"
#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

// A plug-in on the other end of the real socket: what it read, and whether it was hung up on.
struct PlugIn {
    explicit PlugIn(std::unique_ptr<StreamSocket> connection) : socket(std::move(connection)) {
        links.push_back(
            socket->received.connect([this](std::string_view bytes) { read += bytes; }));
        links.push_back(socket->endOfInput.connect([this] { hungUp = true; }));
        links.push_back(socket->closed.connect(
            [this](const std::optional<TransportError>&) { hungUp = true; }));
    }
    std::size_t lines() const {
        return static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
    }

    std::unique_ptr<StreamSocket> socket;
    std::string read;
    bool hungUp = false;
    std::vector<Connection> links;
};

// Leaves a socket file at `path` the way a crashed run does: bound, then closed unremoved.
void leaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

TEST(PluginLinkLoopback, PlugInsTalkToTheDriverOverTheRealSocket) {
    QTemporaryDir root;
    const std::string folder = root.path().toStdString() + "/Veldrin";
    const std::string path = folder + "/plugin.sock";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    leaveStaleSocket(path);

    LinuxSocketFactory sockets;
    QtScheduler scheduler;
    RecordingHost host;
    KKPluginDriver driver({sockets, scheduler, path});
    driver.setHost(&host);
    driver.start();
    ASSERT_TRUE(driver.link().isListening()) << "the stale socket is replaced";

    PlugIn first(sockets.connectUnix(path, 3));
    first.socket->send("hel");
    ASSERT_TRUE(spinUntil([&] { return driver.link().connections().size() == 1; }));
    first.socket->send("lo\nparam 9 1\n");
    ASSERT_TRUE(spinUntil([&] { return first.lines() >= 97; }));
    EXPECT_EQ(first.lines(), 97u);
    EXPECT_TRUE(first.read.starts_with("name 0 —\ntext 0 \nvalue 0 0.0000\n"));
    EXPECT_TRUE(first.read.ends_with("value 31 0.0000\nsync\n"));
    ASSERT_TRUE(spinUntil([&] { return host.events().size() >= 3; }));
    EXPECT_EQ(host.events(), (std::vector<std::string>{"connected", "message Parameter 10 · 100%",
                                                       "turned 17 127"}));

    // A second plug-in floods without a newline and is hung up on; the first stays.
    PlugIn second(sockets.connectUnix(path, 3));
    second.socket->send(std::string(PluginLink::kMaxLineBytes + 1, 'x'));
    ASSERT_TRUE(spinUntil([&] { return second.hungUp; }));
    EXPECT_EQ(second.read, "");
    EXPECT_FALSE(first.hungUp);
    EXPECT_EQ(driver.link().connections().size(), 1u);

    first.socket->close();
    ASSERT_TRUE(spinUntil([&] { return host.events().back() == "disconnected"; }));

    driver.stop();
    struct stat info {};
    EXPECT_NE(::lstat(path.c_str(), &info), 0) << "stopping removes the socket file";
}

}  // namespace
}  // namespace veldrin::test
