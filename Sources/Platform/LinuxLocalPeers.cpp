#include "Platform/LinuxLocalPeers.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Platform/LinuxWorkspace.h"

namespace veldrin {

namespace {

// The kernel's state number of a listening socket.
constexpr const char* kListen = "0A";

// Local addresses as the tables write them (each 32-bit word in the host's byte order, as
// hexadecimal): 127.0.0.1 and 0.0.0.0, and for IPv6 :: and ::ffff:127.0.0.1.
bool takesLoopbackIPv4(const std::string& address, bool ipv6) {
    if (!ipv6) return address == "0100007F" || address == "00000000";
    return address == "00000000000000000000000000000000" ||
           address == "0000000000000000FFFF00000100007F";
}

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

LinuxLocalPeers::LinuxLocalPeers(const LinuxWorkspace& workspace, std::string procFolder)
    : workspace_(workspace), procFolder_(std::move(procFolder)) {}

std::vector<std::int64_t> LinuxLocalPeers::applicationProcesses(
    const std::string& identifier) const {
    std::vector<std::int64_t> pids;
    for (int pid : workspace_.processIds(identifier)) pids.push_back(pid);
    return pids;
}

std::vector<uid_t> LinuxLocalPeers::loopbackListenerOwners(const std::string& table, int port,
                                                           bool ipv6) {
    std::vector<uid_t> owners;
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits;
        long long uid = -1;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >>
              uid)) {
            continue;
        }
        const auto colon = local.find(':');
        if (state != kListen || colon == std::string::npos || uid < 0) continue;
        int localPort = -1;
        try {
            localPort = std::stoi(local.substr(colon + 1), nullptr, 16);
        } catch (const std::exception&) {
            continue;
        }
        std::string address = local.substr(0, colon);
        std::transform(address.begin(), address.end(), address.begin(), ::toupper);
        if (localPort == port && takesLoopbackIPv4(address, ipv6)) {
            owners.push_back(static_cast<uid_t>(uid));
        }
    }
    return owners;
}

bool LinuxLocalPeers::loopbackListenerIsOurs(int port) const {
    auto owners = loopbackListenerOwners(readFile(procFolder_ + "/net/tcp"), port, false);
    const auto owners6 = loopbackListenerOwners(readFile(procFolder_ + "/net/tcp6"), port, true);
    owners.insert(owners.end(), owners6.begin(), owners6.end());
    const uid_t self = ::getuid();
    return !owners.empty() &&
           std::all_of(owners.begin(), owners.end(), [self](uid_t uid) { return uid == self; });
}

}  // namespace veldrin
