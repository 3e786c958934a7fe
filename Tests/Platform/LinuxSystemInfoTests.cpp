#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "Platform/LinuxSystemInfo.h"

namespace veldrin::test {
namespace {

class LinuxSystemInfoTest : public ::testing::Test {
  protected:
    void put(const std::string& path, const std::string& text) {
        const std::filesystem::path file = root() + path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string root() const { return dir.path().toStdString(); }

    QTemporaryDir dir;
};

TEST_F(LinuxSystemInfoTest, TheModelComesFromTheFirmwareTablesElseTheDeviceTree) {
    put("/proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4") + '\0');
    EXPECT_EQ(LinuxSystemInfo(root()).hardwareModel(), "Raspberry Pi 4 Model B Rev 1.4");

    put("/sys/devices/virtual/dmi/id/sys_vendor", "To Be Filled By O.E.M.\n");
    put("/sys/devices/virtual/dmi/id/product_name", "To Be Filled By O.E.M.\n");
    EXPECT_EQ(LinuxSystemInfo(root()).hardwareModel(), "Raspberry Pi 4 Model B Rev 1.4");

    put("/sys/devices/virtual/dmi/id/product_name", "20XW\n");
    EXPECT_EQ(LinuxSystemInfo(root()).hardwareModel(), "20XW");
    put("/sys/devices/virtual/dmi/id/sys_vendor", "LENOVO\n");
    EXPECT_EQ(LinuxSystemInfo(root()).hardwareModel(), "LENOVO 20XW");
}

TEST_F(LinuxSystemInfoTest, TheSystemIsTheReleaseNameAndTheKernel) {
    EXPECT_EQ(LinuxSystemInfo(root()).osVersion(), "");
    put("/etc/os-release",
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    EXPECT_EQ(LinuxSystemInfo(root()).osVersion(), "Debian GNU/Linux 12 (bookworm)");
    put("/proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    EXPECT_EQ(LinuxSystemInfo(root()).osVersion(),
              "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64");
    // The real system answers too.
    EXPECT_FALSE(LinuxSystemInfo().osVersion().empty());
}

TEST_F(LinuxSystemInfoTest, TheHostNameComesFromTheKernel) {
    EXPECT_EQ(LinuxSystemInfo(root()).hostName(), "");
    put("/proc/sys/kernel/hostname", "studio\n");
    EXPECT_EQ(LinuxSystemInfo(root()).hostName(), "studio");
    EXPECT_FALSE(LinuxSystemInfo().hostName().empty());
}

}  // namespace
}  // namespace veldrin::test
