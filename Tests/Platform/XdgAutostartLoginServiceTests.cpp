#include "Platform/XdgAutostartLoginService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TemporaryHome.h"

namespace veldrin::test {
namespace {

std::string read(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(XdgAutostartLoginService, WritesTheEntryInTheConfigFoldersAutostartAndRemovesIt) {
    TemporaryHome home;
    XdgAutostartLoginService service("/opt/Veldrin 2/bin/veldrin");
    const std::string path = home.path() + "/config/autostart/veldrin.desktop";
    EXPECT_EQ(service.entryPath(), path);
    EXPECT_EQ(service.status(), LoginService::Status::notRegistered);

    EXPECT_EQ(service.registerApp(), std::nullopt);
    EXPECT_EQ(service.status(), LoginService::Status::enabled);
    const std::string entry = read(path);
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Veldrin\n"), std::string::npos);
    EXPECT_NE(entry.find("Exec=\"/opt/Veldrin 2/bin/veldrin\"\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::directory_iterator(home.path() + "/config/autostart")->path(), path)
        << "no temporary file is left";

    EXPECT_EQ(service.unregisterApp(), std::nullopt);
    EXPECT_EQ(service.status(), LoginService::Status::notRegistered);
    EXPECT_EQ(service.unregisterApp(), std::nullopt) << "an absent entry is already off";
}

TEST(XdgAutostartLoginService, AnEntryTheDesktopHidIsOff) {
    TemporaryHome home;
    XdgAutostartLoginService service("/usr/bin/veldrin");
    std::filesystem::create_directories(home.path() + "/config/autostart");
    std::ofstream(service.entryPath()) << "[Desktop Entry]\nType=Application\nHidden = true\n";
    EXPECT_EQ(service.status(), LoginService::Status::notRegistered);
    std::ofstream(service.entryPath()) << "[Desktop Entry]\nType=Application\nHidden=false\n";
    EXPECT_EQ(service.status(), LoginService::Status::enabled);
}

TEST(XdgAutostartLoginService, QuotesThePathAsOneArgument) {
    XdgAutostartLoginService service("/home/a\"b/100%/$x`y`\\z");
    EXPECT_NE(service.entry().find("Exec=\"/home/a\\\\\"b/100%%/\\\\$x\\\\`y\\\\`\\\\\\\\z\"\n"),
              std::string::npos)
        << service.entry();
}

TEST(XdgAutostartLoginService, AFolderThatCannotBeMadeIsAnError) {
    TemporaryHome home;
    std::ofstream(home.path() + "/config");  // a file where the config folder should be
    XdgAutostartLoginService service("/usr/bin/veldrin");
    const auto failure = service.registerApp();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->empty());
    EXPECT_EQ(service.status(), LoginService::Status::notRegistered);
}

}  // namespace
}  // namespace veldrin::test
