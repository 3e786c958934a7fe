#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/LocalPeers.h"

namespace veldrin::test {

// Local processes the test declares: the running applications' process ids, and which
// loopback ports another user listens on (every other port counts as ours).
class FakeLocalPeers : public LocalPeers {
  public:
    std::vector<std::int64_t> applicationProcesses(const std::string& identifier) const override {
        const auto found = processes.find(identifier);
        return found == processes.end() ? std::vector<std::int64_t>{} : found->second;
    }
    bool loopbackListenerIsOurs(int port) const override { return !foreignPorts.contains(port); }

    std::map<std::string, std::vector<std::int64_t>> processes;
    std::set<int> foreignPorts;
};

}  // namespace veldrin::test
