#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/PosixProcessRunner.h"
#include "Platform/PosixShortcutRunner.h"
#include "SpinEventLoop.h"
#include "Support/FakeProcessRunner.h"
#include "Support/ManualScheduler.h"

namespace veldrin::test {
namespace {

using Result = ShortcutRunner::Result;

Result error(std::string message) {
    return ShortcutRunner::RunError{std::move(message)};
}

ProcessResult exited(int code, std::string output = {}, std::string errors = {}) {
    ProcessResult result;
    result.exitCode = code;
    result.standardOutput = std::move(output);
    result.standardError = std::move(errors);
    return result;
}

ProcessResult killedBy(int signal) {
    ProcessResult result;
    result.signal = signal;
    return result;
}

QStringList entries(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Real runs use /bin/sh as the login shell: a user's bash profile can take seconds to load.
class PlainLoginShell {
  public:
    PlainLoginShell() {
        if (const char* shell = std::getenv("SHELL")) saved_ = shell;
        ::setenv("SHELL", "/bin/sh", 1);
    }
    ~PlainLoginShell() {
        if (saved_) {
            ::setenv("SHELL", saved_->c_str(), 1);
        } else {
            ::unsetenv("SHELL");
        }
    }

  private:
    std::optional<std::string> saved_;
};

std::optional<Result> runCommandToEnd(ShortcutRunner& runner, const std::string& command,
                                      double timeout) {
    std::optional<Result> result;
    runner.runCommand(command, {}, timeout, [&](Result r) { result = std::move(r); });
    spinUntil([&] { return result.has_value(); }, 15000);
    return result;
}

TEST(PosixShortcutRunner, CommandsRunInTheLoginShellWithOnlyTheGivenPayloadVariables) {
    ManualScheduler scheduler;
    FakeProcessRunner processes(scheduler);
    processes.shell = "/usr/bin/fish";
    PosixShortcutRunner runner(processes);
    runner.runCommand("echo $VELDRIN_EVENT; rm -rf ~", {{"VELDRIN_EVENT", "wheel"}, {"PATH", "/x"}},
                      120, [](Result) {});
    ASSERT_EQ(processes.count(), 1u);
    const auto& request = processes.at(0).request;
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"/usr/bin/fish", "-l", "-c",
                                                           "echo $VELDRIN_EVENT; rm -rf ~"}));
    EXPECT_EQ(request.timeLimitSeconds, 120);
    using Env = std::map<std::string, std::optional<std::string>>;
    EXPECT_EQ(request.environment, (Env{{"PATH", "/x"},
                                        {"VELDRIN_BANK", std::nullopt},
                                        {"VELDRIN_DELTA", std::nullopt},
                                        {"VELDRIN_EVENT", "wheel"},
                                        {"VELDRIN_KNOB", std::nullopt},
                                        {"VELDRIN_ON", std::nullopt},
                                        {"VELDRIN_PREVIOUS", std::nullopt},
                                        {"VELDRIN_VALUE", std::nullopt}}))
        << "variables the payload leaves out are removed, not inherited";
}

TEST(PosixShortcutRunner, CommandOutcomesBecomeOutputOrASentence) {
    struct Case {
        const char* name;
        ProcessOutcome outcome;
        Result expected;
    };
    const Case cases[] = {
        {"output untrimmed", exited(0, "  42\n"), Result{"  42\n"}},
        {"invalid UTF-8 replaced", exited(0, "a\xFF"), Result{"a\uFFFD"}},
        {"last error line", exited(1, "", "warning: old\nerror: no such file\n\n"),
         error("error: no such file")},
        {"no error text", exited(3, "", " \n"), error("The command exited with 3")},
        {"signal", killedBy(SIGTERM),
         error("The command was stopped (timed out or the knob changed)")},
        {"could not start", TransportError{TransportError::Kind::failed, "no /bin/zsh"},
         error("Could not run the command: no /bin/zsh")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosixShortcutRunner::commandResult(c.outcome), c.expected) << c.name;
    }
    ProcessResult limited = exited(0, "partial");
    limited.stoppedAtTimeLimit = true;
    EXPECT_EQ(PosixShortcutRunner::commandResult(limited),
              error("The command was stopped (timed out or the knob changed)"))
        << "a shell that exited while its group held the output past the limit";
}

TEST(PosixShortcutRunner, ShortcutOutcomesBecomeOutputOrASentence) {
    QTemporaryDir folder;
    const std::string output = folder.filePath("output.txt").toStdString();
    struct Case {
        const char* name;
        ProcessOutcome outcome;
        Result expected;
    };
    const Case cases[] = {
        {"no output file", exited(0), Result{""}},
        {"whole error text", exited(1, "", "\n line one\nline two \n"),
         error("line one\nline two")},
        {"white space only", exited(2, "", "  \n"), error("\u201CLights\u201D exited with 2")},
        {"signal", killedBy(SIGKILL),
         error("\u201CLights\u201D was stopped (timed out or the knob changed)")},
        {"could not start", TransportError{TransportError::Kind::failed, "denied"},
         error("Could not launch shortcuts: denied")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosixShortcutRunner::shortcutResult(c.outcome, "Lights", output), c.expected)
            << c.name;
    }
    QFile file(QString::fromStdString(output));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  42\n");
    file.close();
    EXPECT_EQ(PosixShortcutRunner::shortcutResult(exited(0), "Lights", output), Result{"  42\n"});
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xC3(");
    file.close();
    EXPECT_EQ(PosixShortcutRunner::shortcutResult(exited(0), "Lights", output), Result{""})
        << "output that isn't UTF-8 reads as empty";
}

TEST(PosixShortcutRunner, AGrandchildHoldingTheOutputIsStoppedAtTheTimeLimit) {
    PlainLoginShell shell;
    PosixProcessRunner processes;
    PosixShortcutRunner runner(processes);
    QElapsedTimer clock;
    clock.start();
    const auto result = runCommandToEnd(runner, "sleep 30 & echo started", 0.3);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, error("The command was stopped (timed out or the knob changed)"));
    EXPECT_LT(clock.elapsed(), 5000);

    // The knob runs again afterwards.
    const auto next = runCommandToEnd(runner, "echo again; echo warning >&2", 10);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, Result{"again\n"});
}

TEST(PosixShortcutRunner, CommandsDoNotInheritPayloadVariablesTheyWereNotGiven) {
    PlainLoginShell shell;
    ::setenv("VELDRIN_VALUE", "99", 1);
    PosixProcessRunner processes;
    PosixShortcutRunner runner(processes);
    std::optional<Result> result;
    runner.runCommand("echo \"[${VELDRIN_VALUE-unset}] $VELDRIN_EVENT\"",
                      {{"VELDRIN_EVENT", "push"}}, 10, [&](Result r) { result = std::move(r); });
    spinUntil([&] { return result.has_value(); }, 10000);
    ::unsetenv("VELDRIN_VALUE");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, Result{"[unset] push\n"});
}

// A stand-in for the Shortcuts tool: copies its input file to its output file and records
// its arguments.
class FakeShortcutsTool {
  public:
    FakeShortcutsTool() {
        path = tool.filePath("shortcuts").toStdString();
        QFile script(QString::fromStdString(path));
        script.open(QIODevice::WriteOnly);
        script.write(
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
            "[ \"$2\" = fail ] && { echo '  it broke  ' >&2; exit 4; }\n"
            "[ \"$2\" = slow ] && exec sleep 30\n"
            "cp \"$4\" \"$6\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList arguments() const {
        QFile file(tool.filePath("arguments"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir tool;
    std::string path;
};

TEST(PosixShortcutRunner, AShortcutGetsItsInputAsAFileInAFolderThatIsRemovedAfterwards) {
    FakeShortcutsTool tool;
    QTemporaryDir temporary;
    PosixProcessRunner processes;
    PosixShortcutRunner runner(processes, tool.path, temporary.path().toStdString());

    std::optional<Result> result;
    const std::string input = R"({"bank":1,"event":"push"})";
    runner.run("Lights; rm -rf ~", {input.begin(), input.end()}, 10,
               [&](Result r) { result = std::move(r); });
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(*result, Result{input});
    const auto arguments = tool.arguments();
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0], "run");
    EXPECT_EQ(arguments[1], "Lights; rm -rf ~");
    EXPECT_EQ(arguments[2], "--input-path");
    EXPECT_TRUE(arguments[3].startsWith(temporary.path() + "/VeldrinCore-"));
    EXPECT_TRUE(arguments[3].endsWith("/input.json"));
    EXPECT_EQ(arguments[4], "--output-path");
    EXPECT_EQ(arguments.mid(6), (QStringList{"--output-type", "public.plain-text"}));
    EXPECT_TRUE(entries(temporary).isEmpty());

    result.reset();
    runner.run("fail", {}, 10, [&](Result r) { result = std::move(r); });
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(*result, error("it broke"));
    EXPECT_TRUE(entries(temporary).isEmpty());

    // A cancelled run is stopped without calling back, and its folder goes too.
    result.reset();
    auto run = runner.startShortcut("slow", {}, 10, [&](Result r) { result = std::move(r); });
    ASSERT_TRUE(run);
    EXPECT_EQ(entries(temporary).size(), 1);
    run->cancel();
    EXPECT_TRUE(entries(temporary).isEmpty());
    spinUntil([] { return false; }, 300);
    EXPECT_FALSE(result.has_value());
}

TEST(PosixShortcutRunner, RunsStillGoingWhenTheRunnerEndsAreStoppedAndTheirHandlesStaySafe) {
    ManualScheduler scheduler;
    FakeProcessRunner processes(scheduler);
    std::shared_ptr<Cancellable> run;
    bool called = false;
    {
        PosixShortcutRunner runner(processes);
        run = runner.startCommand("sleep 30", {}, 20, [&](Result) { called = true; });
    }
    EXPECT_TRUE(processes.at(0).cancelled);
    run->cancel();
    scheduler.advance(60);
    EXPECT_FALSE(called);
}

TEST(PosixShortcutRunner, WithoutTheShortcutsToolARunSaysShortcutsAreNotAvailable) {
    ManualScheduler scheduler;
    FakeProcessRunner processes(scheduler);
    PosixShortcutRunner runner(processes, "/nonexistent/shortcuts");
    std::optional<Result> result;
    runner.run("Lights", {'{', '}'}, 120, [&](Result r) { result = std::move(r); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, error("Could not launch shortcuts: there's no Shortcuts app on Linux; "
                             "run a command instead"));
    EXPECT_EQ(processes.count(), 0u);
}

}  // namespace
}  // namespace veldrin::test
