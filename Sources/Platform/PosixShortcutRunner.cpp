#include "Platform/PosixShortcutRunner.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Targets/Local/LocalText.h"
#include "VeldrinCore/Targets/Local/ShortcutPayload.h"

namespace veldrin {

namespace {

namespace fs = std::filesystem;

constexpr double kGraceSeconds = 2;

// A run in flight: cancelling it stops the child's process group (the completion is then not
// called) and removes the run's temporary folder.
class RunHandle : public Cancellable {
  public:
    Task process;
    std::string folder;  // empty for commands
    bool finished = false;
    // Drops the runner's hold on the run.
    std::function<void()> forget;

    void cancel() override {
        if (finished) return;
        finished = true;
        process.cancel();
        removeFolder();
        if (forget) forget();
    }
    bool isActive() const override { return !finished; }

    void removeFolder() {
        if (folder.empty()) return;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

std::string lastNonEmptyLine(const std::string& text) {
    std::istringstream lines(localtext::trimmingWhitespaceAndLineEnds(text));
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (!line.empty()) last = line;
    }
    return last;
}

std::optional<std::string> readValidUtf8(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text::repairedUtf8(bytes) != bytes) return std::nullopt;
    return bytes;
}

bool wasStopped(const ProcessResult& result) {
    return result.signal.has_value() || result.stoppedAtTimeLimit || !result.exitCode;
}

}  // namespace

PosixShortcutRunner::PosixShortcutRunner(ProcessRunner& processes, std::string toolPath,
                                         std::string temporaryFolder)
    : processes_(processes),
      toolPath_(std::move(toolPath)),
      temporaryFolder_(std::move(temporaryFolder)),
      random_(std::random_device{}()) {
    if (temporaryFolder_.empty()) {
        std::error_code error;
        temporaryFolder_ = fs::temp_directory_path(error).string();
        if (error || temporaryFolder_.empty()) temporaryFolder_ = "/tmp";
    }
}

PosixShortcutRunner::~PosixShortcutRunner() {
    auto runs = std::move(runs_);
    runs_.clear();
    for (auto& [id, run] : runs) {
        static_cast<RunHandle&>(*run).forget = nullptr;
        run->cancel();
    }
}

void PosixShortcutRunner::runCommand(const std::string& command,
                                     const std::map<std::string, std::string>& environment,
                                     double timeout, Completion completion) {
    (void)startCommand(command, environment, timeout, std::move(completion));
}

void PosixShortcutRunner::run(const std::string& name, const std::vector<std::uint8_t>& input,
                              double timeout, Completion completion) {
    (void)startShortcut(name, input, timeout, std::move(completion));
}

std::shared_ptr<Cancellable> PosixShortcutRunner::keep(std::shared_ptr<Cancellable> run) {
    const auto id = nextRunID_++;
    auto* handle = static_cast<RunHandle*>(run.get());
    handle->forget = [this, id] { runs_.erase(id); };
    runs_[id] = run;
    return run;
}

void PosixShortcutRunner::finish(std::uint64_t id) {
    const auto found = runs_.find(id);
    if (found == runs_.end()) return;
    static_cast<RunHandle&>(*found->second).finished = true;
    // The handle (and the process task in it) goes once this callback has returned: the
    // caller may still hold it, and the runner's own hold ends here.
    runs_.erase(found);
}

std::string PosixShortcutRunner::newRunName() {
    return "VeldrinCore-" + Uuid::random(random_).uuidString();
}

std::shared_ptr<Cancellable> PosixShortcutRunner::startCommand(
    const std::string& command, const std::map<std::string, std::string>& environment,
    double timeout, Completion completion) {
    ProcessRequest request;
    request.arguments = ProcessRunner::loginShellArguments(processes_.loginShell(), command);
    // A payload variable this run leaves out must not come from the app's own environment.
    for (const auto& name : ShortcutPayload::variableNames())
        request.environment[name] = std::nullopt;
    for (const auto& [name, value] : environment) request.environment[name] = value;
    request.timeLimitSeconds = timeout;
    request.graceSeconds = kGraceSeconds;

    auto handle = std::make_shared<RunHandle>();
    keep(handle);
    handle->process = processes_.run(
        std::move(request), [this, id = nextRunID_ - 1,
                             completion = std::move(completion)](const ProcessOutcome& outcome) {
            finish(id);
            completion(commandResult(outcome));
        });
    return handle;
}

std::shared_ptr<Cancellable> PosixShortcutRunner::startShortcut(
    const std::string& name, const std::vector<std::uint8_t>& input, double timeout,
    Completion completion) {
    if (::access(toolPath_.c_str(), X_OK) != 0) {
        completion(
            RunError{"Could not launch shortcuts: there's no Shortcuts app on Linux; "
                     "run a command instead"});
        return nullptr;
    }
    auto handle = std::make_shared<RunHandle>();
    handle->folder = (fs::path(temporaryFolder_) / newRunName()).string();
    const std::string inputPath = (fs::path(handle->folder) / "input.json").string();
    const std::string outputPath = (fs::path(handle->folder) / "output.txt").string();

    std::error_code error;
    fs::create_directories(handle->folder, error);
    if (!error) {
        std::ofstream file(inputPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(input.data()),
                   static_cast<std::streamsize>(input.size()));
        file.close();
        if (!file) error = std::make_error_code(std::errc::io_error);
    }
    if (error) {
        handle->removeFolder();
        completion(RunError{error.message()});
        return nullptr;
    }

    ProcessRequest request;
    request.arguments = {toolPath_,      "run",           name,
                         "--input-path", inputPath,       "--output-path",
                         outputPath,     "--output-type", "public.plain-text"};
    request.timeLimitSeconds = timeout;
    request.graceSeconds = kGraceSeconds;
    keep(handle);
    handle->process = processes_.run(
        std::move(request), [this, id = nextRunID_ - 1, folder = handle->folder, name, outputPath,
                             completion = std::move(completion)](const ProcessOutcome& outcome) {
            auto result = shortcutResult(outcome, name, outputPath);
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            finish(id);
            completion(std::move(result));
        });
    return handle;
}

ShortcutRunner::Result PosixShortcutRunner::commandResult(const ProcessOutcome& outcome) {
    if (const auto* error = std::get_if<TransportError>(&outcome)) {
        return RunError{"Could not run the command: " + error->message};
    }
    const auto& result = std::get<ProcessResult>(outcome);
    if (wasStopped(result))
        return RunError{"The command was stopped (timed out or the knob changed)"};
    if (*result.exitCode != 0) {
        std::string line = lastNonEmptyLine(text::repairedUtf8(result.standardError));
        if (line.empty()) line = "The command exited with " + std::to_string(*result.exitCode);
        return RunError{line};
    }
    return text::repairedUtf8(result.standardOutput);
}

ShortcutRunner::Result PosixShortcutRunner::shortcutResult(const ProcessOutcome& outcome,
                                                           const std::string& name,
                                                           const std::string& outputPath) {
    if (const auto* error = std::get_if<TransportError>(&outcome)) {
        return RunError{"Could not launch shortcuts: " + error->message};
    }
    const auto& result = std::get<ProcessResult>(outcome);
    if (wasStopped(result)) {
        return RunError{localtext::quoted(name) + " was stopped (timed out or the knob changed)"};
    }
    if (*result.exitCode != 0) {
        std::string message =
            localtext::trimmingWhitespaceAndLineEnds(text::repairedUtf8(result.standardError));
        if (message.empty()) {
            message = localtext::quoted(name) + " exited with " + std::to_string(*result.exitCode);
        }
        return RunError{message};
    }
    return readValidUtf8(outputPath).value_or(std::string());
}

}  // namespace veldrin
