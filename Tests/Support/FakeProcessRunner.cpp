#include "Support/FakeProcessRunner.h"

#include <csignal>

namespace veldrin::test {
namespace {

class RunCancel : public Cancellable {
  public:
    explicit RunCancel(std::weak_ptr<FakeProcessRunner::Run> run) : run_(std::move(run)) {}
    void cancel() override {
        auto run = run_.lock();
        if (!run || run->finished) return;
        run->cancelled = true;
        run->finished = true;
        run->limit.cancel();
    }
    bool isActive() const override {
        auto run = run_.lock();
        return run && !run->finished;
    }

  private:
    std::weak_ptr<FakeProcessRunner::Run> run_;
};

std::string capped(const std::string& text, std::size_t cap, bool& truncated) {
    if (text.size() <= cap) return text;
    truncated = true;
    return text.substr(0, cap);
}

}  // namespace

Task FakeProcessRunner::run(ProcessRequest request,
                            std::function<void(const ProcessOutcome&)> completion) {
    auto run = std::make_shared<Run>();
    run->request = std::move(request);
    run->completion = std::move(completion);
    Run* raw = run.get();
    // A child that ignores its time limit is stopped for good when the grace period ends.
    run->limit =
        scheduler_.after(raw->request.timeLimitSeconds + raw->request.graceSeconds, [this, raw] {
            ProcessResult result;
            result.signal = SIGKILL;
            result.stoppedAtTimeLimit = true;
            complete(*raw, result);
        });
    runs_.push_back(run);
    return Task(std::make_shared<RunCancel>(run));
}

void FakeProcessRunner::exit(std::size_t index, int exitCode, const std::string& output,
                             const std::string& errorOutput) {
    Run& current = at(index);
    ProcessResult result;
    result.exitCode = exitCode;
    result.standardOutput = capped(output, current.request.outputCap, result.outputTruncated);
    result.standardError = capped(errorOutput, current.request.outputCap, result.outputTruncated);
    complete(current, result);
}

void FakeProcessRunner::failToStart(std::size_t index, const std::string& message) {
    complete(at(index), TransportError{TransportError::Kind::failed, message});
}

void FakeProcessRunner::complete(Run& run, const ProcessOutcome& outcome) {
    if (run.finished) return;
    run.finished = true;
    run.limit.cancel();
    run.completion(outcome);
}

}  // namespace veldrin::test
