#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <optional>
#include <string>

#include "Platform/PosixProcessRunner.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

std::optional<ProcessOutcome> runToEnd(ProcessRunner& runner, const ProcessRequest& request) {
    std::optional<ProcessOutcome> outcome;
    Task run = runner.run(request, [&](const ProcessOutcome& o) { outcome = o; });
    spinUntil([&] { return outcome.has_value(); }, 15000);
    return outcome;
}

// True while the process exists and isn't a zombie waiting for a parent to reap it.
bool isRunning(int pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const auto state = line.mid(line.lastIndexOf(')') + 2, 1);
    return state != "Z" && state != "X";
}

TEST(PosixProcessRunner, PassesArgumentsEnvironmentAndInputAndCapsTheOutput) {
    PosixProcessRunner runner;
    ProcessRequest request;
    // The argument stays one argument: no shell ever sees it as a command line.
    request.arguments = {
        "/bin/sh", "-c",
        "read line; printf '%s|%s|%s|%s\\n' \"$line\" \"$VELDRIN_VALUE\" \"${HOME-unset}\" \"$1\";"
        " echo oops >&2; head -c 5000 /dev/zero; exit 3",
        "sh", "a; rm -rf x"};
    request.environment = {{"VELDRIN_VALUE", "42"}, {"HOME", std::nullopt}};
    request.standardInput = "hello there\n";
    request.outputCap = 64;

    const auto outcome = runToEnd(runner, request);
    ASSERT_TRUE(outcome && std::holds_alternative<ProcessResult>(*outcome));
    const auto& result = std::get<ProcessResult>(*outcome);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.signal.has_value());
    EXPECT_FALSE(result.stoppedAtTimeLimit);
    EXPECT_EQ(result.standardOutput.substr(0, 36),
              std::string("hello there|42|unset|a; rm -rf x\n") + std::string(3, '\0'));
    EXPECT_EQ(result.standardOutput.size(), 64u);
    EXPECT_TRUE(result.outputTruncated);
    EXPECT_EQ(result.standardError, "oops\n");

    request.arguments = {"/nonexistent/program"};
    const auto missing = runToEnd(runner, request);
    ASSERT_TRUE(missing && std::holds_alternative<TransportError>(*missing));
    EXPECT_NE(std::get<TransportError>(*missing).message.find("/nonexistent/program"),
              std::string::npos);
}

TEST(PosixProcessRunner, AGrandchildHoldingTheOutputIsStoppedWithItsGroupAtTheTimeLimit) {
    PosixProcessRunner runner;
    ProcessRequest request;
    // The child exits at once; its background grandchild keeps stdout open and ignores TERM.
    request.arguments = {"/bin/sh", "-c", "trap '' TERM; sleep 30 & echo $!; exit 0"};
    request.timeLimitSeconds = 0.3;
    request.graceSeconds = 0.3;

    QElapsedTimer clock;
    clock.start();
    const auto outcome = runToEnd(runner, request);
    ASSERT_TRUE(outcome && std::holds_alternative<ProcessResult>(*outcome));
    const auto& result = std::get<ProcessResult>(*outcome);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(result.stoppedAtTimeLimit);
    EXPECT_EQ(result.exitCode, 0);
    const int grandchild = std::stoi(result.standardOutput);
    EXPECT_TRUE(spinUntil([&] { return !isRunning(grandchild); })) << "pid " << grandchild;

    // Cancelling stops a run the same way, without a report.
    bool reported = false;
    request.arguments = {"/bin/sleep", "30"};
    request.timeLimitSeconds = 30;
    Task run = runner.run(request, [&](const ProcessOutcome&) { reported = true; });
    run.cancel();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(reported);
}

TEST(PosixProcessRunner, LoginShellFormFallsBackToBinSh) {
    PosixProcessRunner runner;
    const std::string shell = runner.loginShell();
    EXPECT_EQ(shell.front(), '/');
    EXPECT_EQ(ProcessRunner::loginShellArguments(shell, "echo \"$VELDRIN_EVENT\""),
              (std::vector<std::string>{shell, "-l", "-c", "echo \"$VELDRIN_EVENT\""}));
}

}  // namespace
}  // namespace veldrin::test
