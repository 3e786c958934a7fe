#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

// Runs the user's own shell commands and shortcuts off the main thread and hands the outcome
// back on the main thread. Nothing here builds a command line from outside input: the text is
// the user's mapping, passed whole to the login shell.
class ShortcutRunner {
  public:
    // Why a run failed, as a sentence for the user (may be empty).
    struct RunError {
        std::string message;
        bool operator==(const RunError&) const = default;
    };
    // The run's standard output on success.
    using Result = std::variant<std::string, RunError>;
    using Completion = std::function<void(Result)>;

    virtual ~ShortcutRunner() = default;

    // Runs `command` in the user's login shell with `environment` set over the process
    // environment; the process is ended after `timeout` seconds. `completion` is called once,
    // on the main thread.
    virtual void runCommand(const std::string& command,
                            const std::map<std::string, std::string>& environment, double timeout,
                            Completion completion) = 0;

    // Runs the shortcut called `name` with `input`; ended after `timeout` seconds.
    virtual void run(const std::string& name, const std::vector<std::uint8_t>& input,
                     double timeout, Completion completion) = 0;

    // The same two runs, handing back the run: cancelling it stops the child with everything it
    // started, and the completion is then not called. Letting the handle go leaves the run
    // going. A runner that cannot stop its runs gives no handle.
    virtual std::shared_ptr<Cancellable> startCommand(
        const std::string& command, const std::map<std::string, std::string>& environment,
        double timeout, Completion completion) {
        runCommand(command, environment, timeout, std::move(completion));
        return nullptr;
    }
    virtual std::shared_ptr<Cancellable> startShortcut(const std::string& name,
                                                       const std::vector<std::uint8_t>& input,
                                                       double timeout, Completion completion) {
        run(name, input, timeout, std::move(completion));
        return nullptr;
    }
};

}  // namespace veldrin
