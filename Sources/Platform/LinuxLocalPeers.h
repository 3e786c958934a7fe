#pragma once

#include <sys/types.h>
#include <string>

#include "VeldrinCore/Platform/LocalPeers.h"

namespace veldrin {

class LinuxWorkspace;

// Local peers as Linux shows them: an application's processes through the desktop's entries
// and /proc, and the owner of a loopback listener from the kernel's socket tables
// (/proc/net/tcp and tcp6).
class LinuxLocalPeers : public LocalPeers {
  public:
    explicit LinuxLocalPeers(const LinuxWorkspace& workspace, std::string procFolder = "/proc");

    std::vector<std::int64_t> applicationProcesses(const std::string& identifier) const override;
    bool loopbackListenerIsOurs(int port) const override;

    // The user ids of the listening sockets that take connections to 127.0.0.1 at `port`
    // (bound to it, to any IPv4 address, to any IPv6 address or to its IPv4-mapped form), read
    // from the text of /proc/net/tcp (`ipv6` false) or /proc/net/tcp6 (`ipv6` true).
    static std::vector<uid_t> loopbackListenerOwners(const std::string& table, int port, bool ipv6);

  private:
    const LinuxWorkspace& workspace_;
    std::string procFolder_;
};

}  // namespace veldrin
