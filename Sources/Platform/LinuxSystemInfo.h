#pragma once

#include <string>

#include "VeldrinCore/Platform/SystemInfo.h"

namespace veldrin {

// The computer's facts from the firmware tables and release files: the model from
// /sys/devices/virtual/dmi/id (vendor and product name) or, on boards without them, the
// device tree's model; the system from /etc/os-release and the kernel's release; the host name
// from the kernel. `root`
// prefixes every path (tests point it at a folder of their own).
class LinuxSystemInfo : public SystemInfo {
  public:
    explicit LinuxSystemInfo(std::string root = "");

    std::string hardwareModel() const override;
    std::string osVersion() const override;
    // From /proc/sys/kernel/hostname.
    std::string hostName() const override;

  private:
    std::string firstLine(const std::string& path) const;

    std::string root_;
};

}  // namespace veldrin
