#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "VeldrinCore/Platform/ProcessRunner.h"
#include "VeldrinCore/Targets/Local/ShortcutRunner.h"

namespace veldrin {

// Runs the user's commands in their login shell and shortcuts through the Shortcuts tool, each
// as a child in its own process group: at the time limit, or when the run is cancelled, the
// whole group is stopped, so a background descendant holding the output cannot keep a run
// going. A shortcut gets its input as a JSON file in a folder of its own, removed after the run
// whatever happened.
class PosixShortcutRunner : public ShortcutRunner {
  public:
    static constexpr const char* kShortcutsTool = "/usr/bin/shortcuts";

    // `temporaryFolder` empty: the system's temporary folder.
    explicit PosixShortcutRunner(ProcessRunner& processes, std::string toolPath = kShortcutsTool,
                                 std::string temporaryFolder = {});
    // Stops the runs still going; their completions are not called.
    ~PosixShortcutRunner() override;
    PosixShortcutRunner(const PosixShortcutRunner&) = delete;
    PosixShortcutRunner& operator=(const PosixShortcutRunner&) = delete;

    void runCommand(const std::string& command,
                    const std::map<std::string, std::string>& environment, double timeout,
                    Completion completion) override;
    void run(const std::string& name, const std::vector<std::uint8_t>& input, double timeout,
             Completion completion) override;
    std::shared_ptr<Cancellable> startCommand(const std::string& command,
                                              const std::map<std::string, std::string>& environment,
                                              double timeout, Completion completion) override;
    std::shared_ptr<Cancellable> startShortcut(const std::string& name,
                                               const std::vector<std::uint8_t>& input,
                                               double timeout, Completion completion) override;

    // The sentences of a finished run, from what the child did.
    static Result commandResult(const ProcessOutcome& outcome);
    static Result shortcutResult(const ProcessOutcome& outcome, const std::string& name,
                                 const std::string& outputPath);

  private:
    std::shared_ptr<Cancellable> keep(std::shared_ptr<Cancellable> run);
    void finish(std::uint64_t id);
    std::string newRunName();

    // The runs in flight, kept here so that a caller may let its handle go.
    std::map<std::uint64_t, std::shared_ptr<Cancellable>> runs_;
    std::uint64_t nextRunID_ = 0;

    ProcessRunner& processes_;
    std::string toolPath_;
    std::string temporaryFolder_;
    std::mt19937_64 random_;
};

}  // namespace veldrin
