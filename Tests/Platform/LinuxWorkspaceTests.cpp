#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "Platform/LinuxWorkspace.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

using Args = std::vector<std::string>;

void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(LinuxWorkspace, ExecLinesBecomeArgumentVectors) {
    struct Case {
        const char* exec;
        Args expected;
    };
    const Case cases[] = {
        {"firefox %u", {"firefox"}},
        {"/usr/bin/app --new-window %F", {"/usr/bin/app", "--new-window"}},
        {R"("/opt/My App/run" "a \"b\"" 100%%)", {"/opt/My App/run", "a \"b\"", "100%"}},
        {"sh -c 'rm -rf ~'", {"sh", "-c", "'rm", "-rf", "~'"}},
        {"app --file=%f", {"app", "--file="}},
        {R"(app "unclosed)", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinuxWorkspace::execArguments(c.exec), c.expected) << c.exec;
    }
}

class LinuxWorkspaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        write(apps() + "/org.example.Editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=/usr/bin/editor %F\n"
              "[Desktop Action new]\nName=New\nExec=/usr/bin/other\n");
        write(apps() + "/vendor/player.desktop",
              "[Desktop Entry]\nType=Application\nName=Player\nExec=player-bin\n"
              "StartupWMClass=PlayerWin\n");
        write(apps() + "/hidden.desktop",
              "[Desktop Entry]\nType=Application\nName=Hidden\nExec=hidden\nHidden=true\n");
    }
    QString apps() const { return root.path() + "/applications"; }
    QString proc() const { return root.path() + "/proc"; }
    void startProcess(int pid, const QByteArray& commandLine) {
        write(proc() + QString("/%1/cmdline").arg(pid), commandLine);
    }
    void endProcess(int pid) { QDir(proc() + QString("/%1").arg(pid)).removeRecursively(); }

    QTemporaryDir root;
};

TEST_F(LinuxWorkspaceTest, ApplicationsComeFromDesktopEntriesAndTheUsersProcesses) {
    startProcess(40, QByteArray("/usr/bin/editor\0notes.txt\0", 26));
    startProcess(7, QByteArray("/usr/bin/bash\0", 14));
    QDir().mkpath(proc() + "/self");
    LinuxWorkspace workspace({apps().toStdString()}, proc().toStdString(), 60000);

    EXPECT_EQ(workspace.applicationName("org.example.Editor.desktop"), "Editor");
    EXPECT_EQ(workspace.applicationName("vendor-player.desktop"), "Player");
    EXPECT_EQ(workspace.applicationName("hidden.desktop"), std::nullopt);
    EXPECT_EQ(workspace.runningApplications(),
              (std::vector<Workspace::RunningApplication>{
                  {"org.example.Editor.desktop", "Editor", false}}));

    std::vector<std::string> events;
    auto launched = workspace.applicationLaunched.connect(
        [&](const std::string& id) { events.push_back("launched " + id); });
    auto quit = workspace.applicationQuit.connect(
        [&](const std::string& id) { events.push_back("quit " + id); });
    startProcess(50, QByteArray("playerwin\0", 10));
    endProcess(40);
    workspace.poll();
    EXPECT_EQ(events, (std::vector<std::string>{"launched vendor-player.desktop",
                                                "quit org.example.Editor.desktop"}));
    workspace.poll();
    EXPECT_EQ(events.size(), 2u) << "nothing changed";
}

TEST_F(LinuxWorkspaceTest, InstalledApplicationsAreTheListedEntriesWithTheirIcons) {
    write(apps() + "/org.example.Editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Editor\nExec=/usr/bin/editor %F\n"
          "Icon=accessories-text-editor\n");
    write(apps() + "/helper.desktop",
          "[Desktop Entry]\nType=Application\nName=Helper\nExec=helper\nNoDisplay=true\n"
          "Icon=/opt/helper/icon.png\n");
    LinuxWorkspace workspace({apps().toStdString()}, proc().toStdString(), 60000);

    auto installed = workspace.installedApplications();
    std::sort(installed.begin(), installed.end(),
              [](const auto& a, const auto& b) { return a.identifier < b.identifier; });
    EXPECT_EQ(installed, (std::vector<Workspace::InstalledApplication>{
                             {"org.example.Editor.desktop", "Editor", "accessories-text-editor"},
                             {"vendor-player.desktop", "Player", ""},
                         }))
        << "hidden and NoDisplay entries stay out of the list";
    EXPECT_EQ(workspace.applicationIcon("org.example.Editor.desktop"), "accessories-text-editor");
    EXPECT_EQ(workspace.applicationIcon("helper.desktop"), "/opt/helper/icon.png")
        << "an entry kept out of menus still names its icon";
    EXPECT_EQ(workspace.applicationIcon("vendor-player.desktop"), std::nullopt);
    EXPECT_EQ(workspace.applicationIcon("missing.desktop"), std::nullopt);
}

TEST_F(LinuxWorkspaceTest, AStandInIdNamesTheConfiguredPlayersEntry) {
    write(apps() + "/org.example.Tunes3.desktop",
          "[Desktop Entry]\nType=Application\nName=Tunes\nExec=tunes %U\nIcon=org.example.Tunes\n");
    LinuxWorkspace workspace({apps().toStdString()}, proc().toStdString(), 60000);
    EXPECT_EQ(workspace.applicationIcon("music.desktop"), std::nullopt) << "no alias yet";

    struct Case {
        std::string program;
        std::optional<std::string> name;
    };
    for (const Case& c :
         {Case{"tunes", "Tunes"}, Case{"Tunes", "Tunes"}, Case{"org.example.Tunes3", "Tunes"},
          Case{"playerwin", "Player"}, Case{"player-bin", "Player"}, Case{"absent", std::nullopt},
          Case{"", std::nullopt}}) {
        workspace.setAlias("music.desktop", c.program);
        EXPECT_EQ(workspace.applicationName("music.desktop"), c.name) << c.program;
    }
    workspace.setAlias("music.desktop", "tunes");
    EXPECT_EQ(workspace.applicationIcon("music.desktop"), "org.example.Tunes");
    EXPECT_EQ(workspace.applicationName("org.example.Editor.desktop"), "Editor")
        << "ids with entries of their own are untouched";
}

TEST_F(LinuxWorkspaceTest, AnApplicationsProcessesAreFoundWithOrWithoutDesktop) {
    startProcess(40, QByteArray("/usr/bin/editor\0a.txt\0", 22));
    startProcess(41, QByteArray("/usr/bin/bash\0", 14));
    startProcess(42, QByteArray("editor\0", 7));
    LinuxWorkspace workspace({apps().toStdString()}, proc().toStdString(), 60000);
    EXPECT_EQ(workspace.processIds("org.example.Editor.desktop"), (std::vector<int>{40, 42}));
    EXPECT_EQ(workspace.processIds("org.example.Editor"), (std::vector<int>{40, 42}));
    EXPECT_TRUE(workspace.processIds("vendor-player.desktop").empty());
}

TEST_F(LinuxWorkspaceTest, OpeningStartsTheEntrysProgramWithItsArgumentsAsGiven) {
    const QString record = root.path() + "/record.sh";
    const QString output = root.path() + "/arguments";
    // The arguments appear under their name only once they are all written.
    write(record, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output + ".part' && mv '" + output +
                   ".part' '" + output + "'\n")
                      .toUtf8());
    QFile::setPermissions(record, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write(apps() + "/recorder.desktop", ("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                                         record + " \"$(touch pwned)\" a;b %U\n")
                                            .toUtf8());
    LinuxWorkspace workspace({apps().toStdString()}, proc().toStdString(), 60000);

    std::optional<bool> opened;
    workspace.open("recorder.desktop", [&](bool ok) { opened = ok; });
    ASSERT_TRUE(spinUntil([&] { return opened.has_value(); }));
    EXPECT_TRUE(*opened);
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(output); }));
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "$(touch pwned)\na;b\n");

    opened.reset();
    workspace.open("missing.desktop", [&](bool ok) { opened = ok; });
    ASSERT_TRUE(spinUntil([&] { return opened.has_value(); }));
    EXPECT_FALSE(*opened);
}

}  // namespace
}  // namespace veldrin::test
