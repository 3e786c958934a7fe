#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "Support/ManualScheduler.h"
#include "VeldrinCore/Platform/ProcessRunner.h"

namespace veldrin::test {

// A process runner whose children are the test: every run waits in `runs` until the test
// finishes it; a run still going at its time limit ends stopped, in virtual time, once its
// grace period has passed.
class FakeProcessRunner : public ProcessRunner {
  public:
    struct Run {
        ProcessRequest request;
        std::function<void(const ProcessOutcome&)> completion;
        bool cancelled = false;
        bool finished = false;
        Task limit;
    };

    explicit FakeProcessRunner(ManualScheduler& scheduler) : scheduler_(scheduler) {}

    Task run(ProcessRequest request,
             std::function<void(const ProcessOutcome&)> completion) override;
    std::string loginShell() const override { return shell; }

    // The child exits with `exitCode` after printing `output` (capped as the real runner caps it).
    void exit(std::size_t index, int exitCode, const std::string& output = {},
              const std::string& errorOutput = {});
    // The child couldn't be started.
    void failToStart(std::size_t index, const std::string& message);

    Run& at(std::size_t index) { return *runs_.at(index); }
    std::size_t count() const { return runs_.size(); }

    std::string shell = "/bin/bash";

  private:
    void complete(Run& run, const ProcessOutcome& outcome);

    ManualScheduler& scheduler_;
    std::deque<std::shared_ptr<Run>> runs_;
};

}  // namespace veldrin::test
