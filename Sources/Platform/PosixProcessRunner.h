#pragma once

#include "VeldrinCore/Platform/ProcessRunner.h"

namespace veldrin {

// Child processes started with posix_spawn in a process group of their own, their pipes and
// exit watched by the Qt event loop (the exit through a pidfd), so nothing blocks the main
// thread and no SIGCHLD handler is needed.
class PosixProcessRunner : public ProcessRunner {
  public:
    Task run(ProcessRequest request,
             std::function<void(const ProcessOutcome&)> completion) override;
    std::string loginShell() const override;
};

}  // namespace veldrin
