#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

// A child process to run: the program (an absolute path) and its arguments, passed as they
// are, never through a shell line built from them.
struct ProcessRequest {
    std::vector<std::string> arguments;
    // Laid over the app's own environment: a value sets the variable, none removes it.
    std::map<std::string, std::optional<std::string>> environment;
    std::string standardInput;
    // Output beyond this many bytes (per stream) is read and thrown away.
    std::size_t outputCap = 1024 * 1024;
    // After this the whole process group gets SIGTERM, and SIGKILL `graceSeconds` later.
    double timeLimitSeconds = 30;
    double graceSeconds = 2;
};

struct ProcessResult {
    // The exit status when the child exited; none when a signal ended it.
    std::optional<int> exitCode;
    // The signal that ended the child, when one did.
    std::optional<int> signal;
    // The time limit was reached and the process group was signalled.
    bool stoppedAtTimeLimit = false;
    std::string standardOutput;
    std::string standardError;
    bool outputTruncated = false;

    bool operator==(const ProcessResult&) const = default;
};

// A run's end, or why the child couldn't be started.
using ProcessOutcome = std::variant<ProcessResult, TransportError>;

// Runs child processes in their own process group without blocking the main loop; the outcome
// arrives on the main loop once the child has exited and its output pipes are closed (or the time
// limit has stopped it). Cancelling the returned task stops the child like the time limit does, and
// the completion isn't called.
class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;

    [[nodiscard]] virtual Task run(ProcessRequest request,
                                   std::function<void(const ProcessOutcome&)> completion) = 0;

    // The user's login shell ($SHELL when it is an absolute path), else "/bin/sh".
    virtual std::string loginShell() const = 0;

    // The arguments that run `command` (the user's own text) in `shell` as a login shell.
    static std::vector<std::string> loginShellArguments(const std::string& shell,
                                                        const std::string& command) {
        return {shell.empty() ? std::string("/bin/sh") : shell, "-l", "-c", command};
    }
};

}  // namespace veldrin
