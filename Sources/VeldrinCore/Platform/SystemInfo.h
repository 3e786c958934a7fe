#pragma once

#include <string>

namespace veldrin {

// Facts about the computer the app runs on, for the diagnostic report and the name a Hue
// bridge lists the app under.
class SystemInfo {
  public:
    virtual ~SystemInfo() = default;

    // The computer's model as the firmware names it (e.g. "LENOVO 20XW"); empty when unknown.
    virtual std::string hardwareModel() const = 0;
    // The operating system's name and version (e.g. "Debian GNU/Linux 12 (bookworm), Linux
    // 6.1.0-18-amd64"); empty when unknown.
    virtual std::string osVersion() const = 0;
    // The computer's host name (e.g. "studio"); empty when unknown.
    virtual std::string hostName() const = 0;
};

}  // namespace veldrin
