// The web server end to end on loopback: libmicrohttpd with 16 open event streams (8 mirrors
// of the Twister, 4 web controller pages, 2 meter bridges, 2 overlays) read by a separate client
// process, for 5 s of real time, under two loads: every shown control changes value and a knob
// turns every 0.05 s; or one web controller fader moves 20 times a second (as a page's commands)
// while the mirrors and meter bridges show the web controller. Reports this process's CPU time
// (main thread and the HTTP thread) as a share of one core, with and without the pages open
// (the pages' part is the difference; the goal is under 2 %), and the bytes each stream carried
// per second.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/MicroHttpdListener.h"
#include "Platform/QtScheduler.h"

// The core's headers use names that Qt's keywords take (a controller event's `slots`).
#undef slots
#undef signals
#undef emit

#include "Support/FakeFileSystem.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeMidiSystem.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "Support/WebControllersRig.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Web/WebServer.h"

namespace veldrin {
namespace {

constexpr double kSeconds = 5.0;
constexpr int kTickMilliseconds = 50;

struct LoopbackApp : test::WebControllersRig<QtScheduler> {
    MicroHttpdListener listener;
    std::unique_ptr<WebServer> server;

    LoopbackApp() {
        defaults.setBool(WebServer::kEnabledKey, true);
        makeControllers();
        for (ControlEngine* engine : *devices->engines()) {
            engine->modifyConfig([](AppConfig& config) {
                for (int slot = 0; slot < 16; ++slot) {
                    EncoderMapping mapping = config.mapping(slot);
                    mapping.kind = TargetKind::systemVolume;
                    mapping.name = "Control " + std::to_string(slot + 1);
                    config.setMapping(mapping);
                }
            });
        }
        WebServer::Services web{defaults, secrets, scheduler, scheduler, random, listener};
        web.port = 0;
        server = std::make_unique<WebServer>(*devices, web);
        // The targets are built a moment after the change.
        QElapsedTimer waited;
        waited.start();
        while (targets.built.size() < 32 && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    std::vector<std::string> requests() const {
        const std::vector<std::string> pages{"panel",      "panel",      "panel",      "panel",
                                             "panel",      "panel",      "panel",      "panel",
                                             "controller", "controller", "controller", "controller",
                                             "meters",     "meters",     "overlay",    "overlay"};
        std::vector<std::string> all;
        for (const std::string& page : pages) {
            all.push_back("GET /events?page=" + page + "&token=" + server->token() +
                          " HTTP/1.1\r\nHost: localhost:" + std::to_string(server->port()) +
                          "\r\n\r\n");
        }
        return all;
    }
};

// Bytes read from each stream, counted by the readers' process in memory shared with this one.
struct ReadCounts {
    static constexpr std::size_t kStreams = 16;
    std::uint64_t* bytes = nullptr;

    ReadCounts() {
        void* shared = mmap(nullptr, kStreams * sizeof(std::uint64_t), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED) bytes = static_cast<std::uint64_t*>(shared);
    }
    ~ReadCounts() {
        if (bytes) munmap(bytes, kStreams * sizeof(std::uint64_t));
    }
    ReadCounts(const ReadCounts&) = delete;
    ReadCounts& operator=(const ReadCounts&) = delete;

    std::uint64_t total() const {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; bytes && i < kStreams; ++i)
            sum += __atomic_load_n(&bytes[i], __ATOMIC_RELAXED);
        return sum;
    }
};

// The browsers: a child process that opens every stream and reads whatever comes, until it is
// killed. Only system calls after the fork.
pid_t startReaders(int port, const std::vector<std::string>& requests, ReadCounts& counts) {
    const pid_t child = fork();
    if (child != 0) return child;
    std::vector<pollfd> sockets;
    for (const std::string& request : requests) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(1);
        if (::write(socket, request.data(), request.size()) < 0) _exit(1);
        sockets.push_back({socket, POLLIN, 0});
    }
    char buffer[65536];
    for (;;) {
        if (::poll(sockets.data(), sockets.size(), 1000) < 0) _exit(1);
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            if (sockets[i].revents & POLLIN) {
                const ssize_t got = ::read(sockets[i].fd, buffer, sizeof buffer);
                if (got <= 0) _exit(0);
                if (counts.bytes && i < ReadCounts::kStreams) {
                    __atomic_add_fetch(&counts.bytes[i], static_cast<std::uint64_t>(got),
                                       __ATOMIC_RELAXED);
                }
            }
        }
    }
}

double processSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Shares {
    double process = 0;     // percent of one core
    double mainThread = 0;  // the part of the main thread
    double seconds = 0;
};

// One step of a load, every kTickMilliseconds.
using LoadStep = std::function<void(int step)>;

// Every shown control changes value and a Twister knob turns.
LoadStep everythingMoves(LoopbackApp& app) {
    auto targets = std::make_shared<std::vector<std::shared_ptr<test::RecordingTarget>>>();
    for (const auto& built : app.targets.built) {
        targets->push_back(std::dynamic_pointer_cast<test::RecordingTarget>(built.target));
    }
    auto& twister = static_cast<test::RecordingDriver&>(app.devices->main().driver());
    return [targets, &twister](int step) {
        const double level = (step % 100) / 100.0;
        for (const auto& target : *targets) target->fireExternalChange(level);
        twister.send(ControllerEvent{
            ControllerEvent::Turned{step % 16, static_cast<std::uint8_t>(step % 128)}});
    };
}

// One web controller fader moved by a page's commands; the pages that follow the current
// controller show the web controller.
LoadStep oneFaderMoves(LoopbackApp& app) {
    app.devices->setCurrent(app.web());
    return [&app](int step) {
        WebRequest move;
        move.path = "/act";
        move.headers["host"] = "localhost:" + std::to_string(app.server->port());
        move.query = {{"cmd", "value"},
                      {"slot", "0"},
                      {"value", std::to_string((step % 100) / 100.0)},
                      {"token", app.server->token()}};
        app.server->handle(move);
    };
}

// Runs the load for kSeconds and gives this process's CPU share of one core, in percent.
Shares runLoad(const LoadStep& step) {
    int steps = 0;
    QTimer load;
    QObject::connect(&load, &QTimer::timeout, [&] { step(steps++); });
    load.start(kTickMilliseconds);
    const double started = processSeconds();
    const double mainStarted = processSeconds(RUSAGE_THREAD);
    QElapsedTimer clock;
    clock.start();
    // The loop sleeps between events, as the app's does.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(kSeconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    return {100.0 * (processSeconds() - started) / seconds,
            100.0 * (processSeconds(RUSAGE_THREAD) - mainStarted) / seconds, seconds};
}

void report(benchmark::State& state, const Shares& shares) {
    state.counters["core_percent"] = shares.process;
    state.counters["main_thread_percent"] = shares.mainThread;
}

void BM_LoopbackWithoutPages(benchmark::State& state) {
    LoopbackApp app;
    const LoadStep step = everythingMoves(app);
    for (auto _ : state) report(state, runLoad(step));
}
BENCHMARK(BM_LoopbackWithoutPages)->Iterations(1)->Unit(benchmark::kSecond);

// Opens the 16 streams from another process and waits until the server counts them.
pid_t openStreams(benchmark::State& state, LoopbackApp& app, ReadCounts& counts) {
    const pid_t readers = startReaders(app.server->port(), app.requests(), counts);
    QElapsedTimer waited;
    waited.start();
    while (app.server->streamCount() < 16 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    state.counters["streams"] = static_cast<double>(app.server->streamCount());
    return readers;
}

void closeStreams(pid_t readers) {
    kill(readers, SIGKILL);
    waitpid(readers, nullptr, 0);
}

// Runs `step` with the streams open and reports the CPU share and the bytes each stream carried
// per second.
void runWithStreams(benchmark::State& state, LoopbackApp& app, const LoadStep& step) {
    ReadCounts counts;
    const pid_t readers = openStreams(state, app, counts);
    for (auto _ : state) {
        const std::uint64_t before = counts.total();
        const Shares shares = runLoad(step);
        report(state, shares);
        state.counters["bytes_per_stream_second"] =
            static_cast<double>(counts.total() - before) / ReadCounts::kStreams / shares.seconds;
    }
    closeStreams(readers);
}

void BM_LoopbackSixteenStreams(benchmark::State& state) {
    LoopbackApp app;
    runWithStreams(state, app, everythingMoves(app));
}
BENCHMARK(BM_LoopbackSixteenStreams)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LoopbackOneFaderWithoutPages(benchmark::State& state) {
    LoopbackApp app;
    const LoadStep step = oneFaderMoves(app);
    for (auto _ : state) report(state, runLoad(step));
}
BENCHMARK(BM_LoopbackOneFaderWithoutPages)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LoopbackOneFaderSixteenStreams(benchmark::State& state) {
    LoopbackApp app;
    runWithStreams(state, app, oneFaderMoves(app));
}
BENCHMARK(BM_LoopbackOneFaderSixteenStreams)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace veldrin

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
