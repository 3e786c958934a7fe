#include "Platform/PosixProcessRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

extern char** environ;

namespace veldrin {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

int toMilliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return seconds > 2'000'000 ? 2'000'000'000 : static_cast<int>(seconds * 1000);
}

// One output pipe: read until its end, keeping at most `cap` bytes.
struct OutputPipe {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::string* text = nullptr;
    bool open() const { return fd >= 0; }
    void close() {
        notifier.reset();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// The environment of the child: the app's own with the request's changes laid over it.
std::vector<std::string> childEnvironment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (changes.find(name) == changes.end()) entries.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value) entries.push_back(name + "=" + *value);
    }
    return entries;
}

class ChildRun : public std::enable_shared_from_this<ChildRun> {
  public:
    ChildRun(ProcessRequest request, std::function<void(const ProcessOutcome&)> completion)
        : request_(std::move(request)), completion_(std::move(completion)) {}
    ~ChildRun() { closeAll(); }

    // Starts the child; an outcome for a child that couldn't start arrives on the main loop.
    void start();
    // Stops the child like the time limit does, without reporting.
    void cancel();
    bool isActive() const { return !reported_; }

  private:
    void failLater(TransportError error);
    bool spawn();
    void watch();
    void onOutput(OutputPipe& pipe);
    void onInputWritable();
    void onExited();
    void onTimeLimit();
    void onGraceOver();
    void signalGroup(int signal);
    void completeIfDone();
    void report(const ProcessOutcome& outcome);
    void release();
    void closeAll();

    ProcessRequest request_;
    std::function<void(const ProcessOutcome&)> completion_;
    std::shared_ptr<ChildRun> self_;  // keeps the run alive until the child is reaped
    QObject context_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::unique_ptr<QSocketNotifier> exitNotifier_;
    int inputFd_ = -1;
    std::size_t inputWritten_ = 0;
    std::unique_ptr<QSocketNotifier> inputNotifier_;
    OutputPipe output_;
    OutputPipe errors_;
    QTimer limitTimer_;
    QTimer graceTimer_;
    QTimer exitPoll_;
    ProcessResult result_;
    bool exited_ = false;
    bool graceOver_ = false;
    bool cancelled_ = false;
    bool reported_ = false;
};

void ChildRun::start() {
    self_ = shared_from_this();
    if (request_.arguments.empty() || request_.arguments.front().empty()) {
        failLater({TransportError::Kind::invalidAddress, "No program was given to run."});
        return;
    }
    if (!spawn()) return;
    watch();
    limitTimer_.setSingleShot(true);
    graceTimer_.setSingleShot(true);
    QObject::connect(&limitTimer_, &QTimer::timeout, &context_, [this] { onTimeLimit(); });
    QObject::connect(&graceTimer_, &QTimer::timeout, &context_, [this] { onGraceOver(); });
    limitTimer_.start(toMilliseconds(request_.timeLimitSeconds));
}

bool ChildRun::spawn() {
    int input[2], output[2], errors[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 ||
        ::pipe2(errors, O_CLOEXEC) != 0) {
        failLater({TransportError::Kind::failed,
                   std::string("No pipe for the child: ") + std::strerror(errno) + "."});
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGQUIT})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);  // a group of its own, to stop it as a whole
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (auto& argument : request_.arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = childEnvironment(request_.environment);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const int error =
        ::posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(output[1]);
    ::close(errors[1]);
    inputFd_ = input[1];
    output_.fd = output[0];
    errors_.fd = errors[0];
    if (error != 0) {
        pid_ = -1;
        closeAll();
        failLater({error == ENOENT ? TransportError::Kind::invalidAddress
                                   : TransportError::Kind::permissionDenied,
                   "“" + request_.arguments.front() + "” couldn't be started (" +
                       std::strerror(error) + ")."});
        return false;
    }
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    return true;
}

void ChildRun::watch() {
    for (OutputPipe* pipe : {&output_, &errors_}) {
        ::fcntl(pipe->fd, F_SETFL, O_NONBLOCK);
        pipe->text = pipe == &output_ ? &result_.standardOutput : &result_.standardError;
        pipe->notifier = std::make_unique<QSocketNotifier>(pipe->fd, QSocketNotifier::Read);
        QObject::connect(pipe->notifier.get(), &QSocketNotifier::activated, &context_,
                         [this, pipe] { onOutput(*pipe); });
    }
    ::fcntl(inputFd_, F_SETFL, O_NONBLOCK);
    if (request_.standardInput.empty()) {
        ::close(inputFd_);
        inputFd_ = -1;
    } else {
        inputNotifier_ = std::make_unique<QSocketNotifier>(inputFd_, QSocketNotifier::Write);
        QObject::connect(inputNotifier_.get(), &QSocketNotifier::activated, &context_,
                         [this] { onInputWritable(); });
    }
    if (pidfd_ >= 0) {
        exitNotifier_ = std::make_unique<QSocketNotifier>(pidfd_, QSocketNotifier::Read);
        QObject::connect(exitNotifier_.get(), &QSocketNotifier::activated, &context_,
                         [this] { onExited(); });
    } else {
        // A kernel without pidfds: look for the exit now and then instead.
        QObject::connect(&exitPoll_, &QTimer::timeout, &context_, [this] { onExited(); });
        exitPoll_.start(50);
    }
}

void ChildRun::onInputWritable() {
    const std::string& input = request_.standardInput;
    const ssize_t written =
        ::write(inputFd_, input.data() + inputWritten_, input.size() - inputWritten_);
    if (written > 0) inputWritten_ += static_cast<std::size_t>(written);
    if ((written < 0 && errno != EAGAIN && errno != EINTR) || inputWritten_ == input.size()) {
        inputNotifier_.reset();
        ::close(inputFd_);
        inputFd_ = -1;
    }
}

void ChildRun::onOutput(OutputPipe& pipe) {
    char chunk[kReadChunk];
    const ssize_t count = ::read(pipe.fd, chunk, sizeof(chunk));
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (count <= 0) {
        pipe.close();
        completeIfDone();
        return;
    }
    const std::size_t room = request_.outputCap - std::min(request_.outputCap, pipe.text->size());
    const auto taken = std::min(room, static_cast<std::size_t>(count));
    pipe.text->append(chunk, taken);
    if (taken < static_cast<std::size_t>(count)) result_.outputTruncated = true;
}

void ChildRun::onExited() {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return;
    exitNotifier_.reset();
    exitPoll_.stop();
    exited_ = true;
    if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
    completeIfDone();
}

void ChildRun::onTimeLimit() {
    result_.stoppedAtTimeLimit = true;
    signalGroup(SIGTERM);
    graceTimer_.start(toMilliseconds(request_.graceSeconds));
}

// The group had its chance: kill what is left. A pipe still held open after that belongs to a
// process that left the group; it is not waited for.
void ChildRun::onGraceOver() {
    signalGroup(SIGKILL);
    graceOver_ = true;
    QTimer::singleShot(100, &context_, [this] {
        output_.close();
        errors_.close();
        completeIfDone();
    });
}

void ChildRun::signalGroup(int signal) {
    if (pid_ > 0) ::kill(-pid_, signal);
}

void ChildRun::completeIfDone() {
    if (!exited_ || output_.open() || errors_.open()) return;
    limitTimer_.stop();
    graceTimer_.stop();
    if (!cancelled_) report(result_);
    release();
}

void ChildRun::failLater(TransportError error) {
    QTimer::singleShot(0, &context_, [this, error] {
        report(error);
        release();
    });
}

void ChildRun::report(const ProcessOutcome& outcome) {
    if (reported_) return;
    reported_ = true;
    auto completion = std::move(completion_);
    completion(outcome);
}

void ChildRun::cancel() {
    if (reported_ || cancelled_) return;
    cancelled_ = true;
    reported_ = true;
    if (exited_ || pid_ < 0) {
        release();
        return;
    }
    limitTimer_.stop();
    onTimeLimit();  // the same stop as the time limit; the run lives on until it's reaped
}

// Drops the run's hold on itself once the current callback has returned.
void ChildRun::release() {
    if (!self_) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [keep = std::move(self_)] {});
}

void ChildRun::closeAll() {
    exitNotifier_.reset();
    inputNotifier_.reset();
    output_.close();
    errors_.close();
    if (inputFd_ >= 0) ::close(inputFd_);
    if (pidfd_ >= 0) ::close(pidfd_);
    inputFd_ = pidfd_ = -1;
}

class RunHandle : public Cancellable {
  public:
    explicit RunHandle(std::weak_ptr<ChildRun> run) : run_(std::move(run)) {}
    void cancel() override {
        if (auto run = run_.lock()) run->cancel();
    }
    bool isActive() const override {
        auto run = run_.lock();
        return run && run->isActive();
    }

  private:
    std::weak_ptr<ChildRun> run_;
};

}  // namespace

Task PosixProcessRunner::run(ProcessRequest request,
                             std::function<void(const ProcessOutcome&)> completion) {
    auto child = std::make_shared<ChildRun>(std::move(request), std::move(completion));
    child->start();
    return Task(std::make_shared<RunHandle>(child));
}

std::string PosixProcessRunner::loginShell() const {
    const char* shell = std::getenv("SHELL");
    if (shell && shell[0] == '/' && ::access(shell, X_OK) == 0) return shell;
    return "/bin/sh";
}

}  // namespace veldrin
