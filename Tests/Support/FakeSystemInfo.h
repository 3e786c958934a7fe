#pragma once

#include <string>

#include "VeldrinCore/Platform/SystemInfo.h"

namespace veldrin::test {

// Computer facts set by the test.
class FakeSystemInfo : public SystemInfo {
  public:
    std::string model = "LENOVO 20XW";
    std::string os = "Debian GNU/Linux 12 (bookworm), Linux 6.1.0";
    std::string host = "studio";

    std::string hardwareModel() const override { return model; }
    std::string osVersion() const override { return os; }
    std::string hostName() const override { return host; }
};

}  // namespace veldrin::test
