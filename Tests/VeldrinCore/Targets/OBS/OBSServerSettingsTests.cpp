#include "VeldrinCore/Targets/OBS/OBSServerSettings.h"

#include <gtest/gtest.h>

#include "Support/FakeFileSystem.h"

namespace veldrin::test::obs_server_settings_tests {
namespace {

TEST(OBSServerSettings, ConfigJsonMembersAndTheirFallbacks) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<OBSServerSettings> expected;
    };
    const Case cases[] = {
        {"all set",
         R"({"server_enabled":true,"server_port":4460,"auth_required":true,"server_password":"pw"})",
         OBSServerSettings{true, 4460, "pw"}},
        {"authentication off drops the password",
         R"({"server_enabled":true,"server_port":4455,"auth_required":false,"server_password":"pw"})",
         OBSServerSettings{true, 4455, ""}},
        {"missing members: off, 4455, authentication required", R"({"server_password":"pw"})",
         OBSServerSettings{false, 4455, "pw"}},
        {"mistyped members", R"({"server_enabled":"yes","server_port":"4460","auth_required":1,
           "server_password":5})",
         OBSServerSettings{false, 4455, ""}},
        {"fractional port", R"({"server_port":4460.5})", OBSServerSettings{false, 4455, ""}},
        {"not an object", "[]", std::nullopt},
        {"not JSON", "{", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OBSServerSettings::fromConfigJson(c.text), c.expected) << c.name;
    }
}

TEST(OBSServerSettings, GlobalIniSectionOfOlderOBS) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<OBSServerSettings> expected;
    };
    const Case cases[] = {
        {"as OBS writes it",
         "[General]\nPre19Defaults=false\n\n[OBSWebSocket]\nFirstLoad=false\nServerEnabled=true\n"
         "ServerPort=4455\nAlertsEnabled=false\nAuthRequired=true\nServerPassword=a=b c\n\n"
         "[Other]\nServerPort=1\n",
         OBSServerSettings{true, 4455, "a=b c"}},
        {"line ends of another system", "[OBSWebSocket]\r\nServerEnabled=1\r\nServerPort=4470\r\n",
         OBSServerSettings{true, 4470, ""}},
        {"authentication off", "[OBSWebSocket]\nAuthRequired=false\nServerPassword=pw\n",
         OBSServerSettings{false, 4455, ""}},
        {"unreadable values keep the defaults",
         "[OBSWebSocket]\nServerEnabled=maybe\nServerPort=44x\nServerPassword=pw\n",
         OBSServerSettings{false, 4455, "pw"}},
        {"no section", "[General]\nServerEnabled=true\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OBSServerSettings::fromGlobalIni(c.text), c.expected) << c.name;
    }
}

TEST(OBSServerSettings, FoldersAndWhichFileIsRead) {
    EXPECT_EQ(OBSServerSettings::configFolders("/home/u", "/cfg"),
              (std::vector<std::string>{
                  "/cfg/obs-studio", "/home/u/.var/app/com.obsproject.Studio/config/obs-studio"}));
    EXPECT_EQ(OBSServerSettings::configFolders("/home/u", "").front(),
              "/home/u/.config/obs-studio");
    EXPECT_EQ(OBSServerSettings::configFolders("/home/u", "rel").front(),
              "/home/u/.config/obs-studio");

    const auto folders = OBSServerSettings::configFolders("/home/u", "");
    FakeFileSystem files;
    EXPECT_EQ(OBSServerSettings::read(files, folders), std::nullopt);
    const std::string flatpak = folders[1];
    files.write(flatpak + "/global.ini", "[OBSWebSocket]\nServerPort=4461\n");
    EXPECT_EQ(OBSServerSettings::read(files, folders)->port, 4461);
    // A native global.ini without the section gives way to the Flatpak one.
    files.write(folders[0] + "/global.ini", "[General]\n");
    EXPECT_EQ(OBSServerSettings::read(files, folders)->port, 4461);
    files.write(folders[0] + "/global.ini", "[OBSWebSocket]\nServerPort=4462\n");
    EXPECT_EQ(OBSServerSettings::read(files, folders)->port, 4462);
    // The newer obs-websocket's file wins over the section it replaced.
    files.write(folders[0] + "/plugin_config/obs-websocket/config.json", R"({"server_port":4463})");
    EXPECT_EQ(OBSServerSettings::read(files, folders)->port, 4463);
}

}  // namespace
}  // namespace veldrin::test::obs_server_settings_tests
