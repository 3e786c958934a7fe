#include <gtest/gtest.h>

#include <unistd.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/LinuxLocalPeers.h"
#include "Platform/LinuxSocketFactory.h"
#include "Platform/LinuxWorkspace.h"

namespace veldrin::test {
namespace {

// The kernel's socket tables: port 0x1F90 (8080) in every form a listener can take.
const std::string kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n"
    "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
    "1 1 0 100 0 0 10 0\n"
    "   1: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 "
    "2 1 0 100 0 0 10 0\n"
    "   2: 0200007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1002        0 "
    "3 1 0 100 0 0 10 0\n"
    "   3: 0100007F:1F90 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1003        0 "
    "4 1 0 100 0 0 10 0\n"
    "   4: 0100007F:1F91 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1004        0 "
    "5 1 0 100 0 0 10 0\n";
const std::string kTcp6 =
    "  sl  local_address                         remote_address                        st "
    "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000000000000:1F90 00000000000000000000000000000000:0000 0A "
    "00000000:00000000 00:00000000 00000000  2000        0 6 1 0 100 0 0 10 0\n"
    "   1: 0000000000000000FFFF00000100007F:1F90 00000000000000000000000000000000:0000 0A "
    "00000000:00000000 00:00000000 00000000  2001        0 7 1 0 100 0 0 10 0\n"
    "   2: 00000000000000000000000001000000:1F90 00000000000000000000000000000000:0000 0A "
    "00000000:00000000 00:00000000 00000000  2002        0 8 1 0 100 0 0 10 0\n";

// Only listeners that would take a connection to 127.0.0.1 count: not 127.0.0.2, not an
// established connection, not another port, not ::1.
TEST(LinuxLocalPeers, ReadsTheOwnersOfTheListenersThatTakeLoopbackConnections) {
    EXPECT_EQ(LinuxLocalPeers::loopbackListenerOwners(kTcp, 8080, false),
              (std::vector<uid_t>{1000, 1001}));
    EXPECT_EQ(LinuxLocalPeers::loopbackListenerOwners(kTcp6, 8080, true),
              (std::vector<uid_t>{2000, 2001}));
    EXPECT_TRUE(LinuxLocalPeers::loopbackListenerOwners(kTcp, 9000, false).empty());
    EXPECT_TRUE(
        LinuxLocalPeers::loopbackListenerOwners("garbage\nmore garbage", 8080, false).empty());
}

TEST(LinuxLocalPeers, AListenerOfThisProcessIsOursAndAnEmptyPortIsNot) {
    QTemporaryDir apps;
    LinuxWorkspace workspace({apps.path().toStdString()}, "/proc", 60000);
    LinuxLocalPeers peers(workspace);
    LinuxSocketFactory sockets;
    auto listening = sockets.listen(BindScope::loopback, 0, [](auto, const StreamPeer&) {});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Listener>>(listening));
    auto listener = std::move(std::get<std::unique_ptr<Listener>>(listening));
    const int port = listener->port();
    EXPECT_TRUE(peers.loopbackListenerIsOurs(port));
    listener.reset();
    EXPECT_FALSE(peers.loopbackListenerIsOurs(port));
    EXPECT_TRUE(peers.applicationProcesses("org.example.NotInstalled").empty());
}

}  // namespace
}  // namespace veldrin::test
