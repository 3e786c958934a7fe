#include "Platform/LinuxSystemInfo.h"

#include <fstream>

namespace veldrin {

namespace {

// Firmware tables fill unset fields with placeholders such as "To Be Filled By O.E.M.".
bool isPlaceholder(const std::string& value) {
    return value.empty() || value.find("O.E.M.") != std::string::npos ||
           value == "System Product Name" || value == "Default string";
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

LinuxSystemInfo::LinuxSystemInfo(std::string root) : root_(std::move(root)) {}

std::string LinuxSystemInfo::firstLine(const std::string& path) const {
    std::ifstream file(root_ + path);
    std::string line;
    if (!file || !std::getline(file, line)) return "";
    return trimmed(line);
}

std::string LinuxSystemInfo::hardwareModel() const {
    const std::string vendor = firstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = firstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!isPlaceholder(product)) return isPlaceholder(vendor) ? product : vendor + " " + product;
    // Boards without firmware tables (ARM) name themselves in the device tree.
    return firstLine("/proc/device-tree/model");
}

std::string LinuxSystemInfo::osVersion() const {
    std::string name;
    std::ifstream release(root_ + "/etc/os-release");
    std::string line;
    const std::string key = "PRETTY_NAME=";
    while (std::getline(release, line)) {
        if (!line.starts_with(key)) continue;
        name = line.substr(key.size());
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            name = name.substr(1, name.size() - 2);
        }
    }
    std::string kernel = firstLine("/proc/sys/kernel/osrelease");
    if (!kernel.empty()) kernel = "Linux " + kernel;
    if (name.empty()) return kernel;
    return kernel.empty() ? name : name + ", " + kernel;
}

std::string LinuxSystemInfo::hostName() const {
    return firstLine("/proc/sys/kernel/hostname");
}

}  // namespace veldrin
