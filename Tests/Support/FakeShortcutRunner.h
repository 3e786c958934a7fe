#pragma once

#include <cstdint>
#include <map>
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
        Completion completion;
    };

    void runCommand(const std::string& command,
                    const std::map<std::string, std::string>& environment, double timeout,
                    Completion completion) override {
        runs.push_back({command, environment, {}, timeout, std::move(completion)});
    }
    void run(const std::string& name, const std::vector<std::uint8_t>& input, double timeout,
             Completion completion) override {
        runs.push_back({name, {}, input, timeout, std::move(completion)});
    }

    // Ends the oldest pending run with `result`; false when none is pending.
    bool finish(Result result) {
        if (runs.empty()) return false;
        auto completion = std::move(runs.front().completion);
        runs.erase(runs.begin());
        completion(std::move(result));
        return true;
    }

    std::vector<Run> runs;
};

}  // namespace veldrin::test
