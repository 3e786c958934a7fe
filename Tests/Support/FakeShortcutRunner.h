#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/Local/ShortcutRunner.h"

namespace veldrin::test {

// A ShortcutRunner that records each run and holds its completion until the test finishes it,
// as a real run ends later on the main thread.
class FakeShortcutRunner : public ShortcutRunner {
  public:
    struct Run {
        std::string text;  // the command or the shortcut's name
        std::map<std::string, std::string> environment;
        std::vector<std::uint8_t> input;
        double timeout = 0;
        bool isCommand = false;
        Completion completion;
        // Set when the caller cancelled the run (its child would have been stopped).
        std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);

        bool isCancelled() const { return *cancelled; }
    };

    void runCommand(const std::string& command,
                    const std::map<std::string, std::string>& environment, double timeout,
                    Completion completion) override {
        (void)startCommand(command, environment, timeout, std::move(completion));
    }
    void run(const std::string& name, const std::vector<std::uint8_t>& input, double timeout,
             Completion completion) override {
        (void)startShortcut(name, input, timeout, std::move(completion));
    }
    std::shared_ptr<Cancellable> startCommand(const std::string& command,
                                              const std::map<std::string, std::string>& environment,
                                              double timeout, Completion completion) override {
        runs.push_back({command, environment, {}, timeout, true, std::move(completion)});
        return std::make_shared<RunCancel>(runs.back().cancelled);
    }
    std::shared_ptr<Cancellable> startShortcut(const std::string& name,
                                               const std::vector<std::uint8_t>& input,
                                               double timeout, Completion completion) override {
        runs.push_back({name, {}, input, timeout, false, std::move(completion)});
        return std::make_shared<RunCancel>(runs.back().cancelled);
    }

    // Ends the oldest pending run with `result` (a cancelled run ends without calling back);
    // false when none is pending.
    bool finish(Result result) {
        if (runs.empty()) return false;
        Run finished = std::move(runs.front());
        runs.erase(runs.begin());
        if (!finished.isCancelled()) finished.completion(std::move(result));
        return true;
    }

    std::vector<Run> runs;

  private:
    class RunCancel : public Cancellable {
      public:
        explicit RunCancel(std::shared_ptr<bool> flag) : flag_(std::move(flag)) {}
        void cancel() override { *flag_ = true; }
        bool isActive() const override { return !*flag_; }

      private:
        std::shared_ptr<bool> flag_;
    };
};

}  // namespace veldrin::test
