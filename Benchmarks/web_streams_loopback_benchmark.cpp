// The web server end to end on loopback: libmicrohttpd with 16 open event streams (8 mirrors
// of the Twister, 4 web controller pages, 2 meter bridges, 2 overlays) read by a separate client
// process, while every shown control changes value and a knob turns every 0.05 s, for 5 s of
// real time. Reports this process's CPU time (main thread and the HTTP thread) as a share of
// one core, with and without the pages open; the pages' part is the difference (the goal is
// under 2 %).

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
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

// The browsers: a child process that opens every stream and reads whatever comes, until it is
// killed. Only system calls after the fork.
pid_t startReaders(int port, const std::vector<std::string>& requests) {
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
        for (pollfd& socket : sockets) {
            if (socket.revents & POLLIN) {
                if (::read(socket.fd, buffer, sizeof buffer) <= 0) _exit(0);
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
};

// Runs the load for kSeconds and gives this process's CPU share of one core, in percent.
Shares runLoad(LoopbackApp& app) {
    std::vector<std::shared_ptr<test::RecordingTarget>> targets;
    for (const auto& built : app.targets.built) {
        targets.push_back(std::dynamic_pointer_cast<test::RecordingTarget>(built.target));
    }
    auto& twister = static_cast<test::RecordingDriver&>(app.devices->main().driver());
    int step = 0;
    QTimer load;
    QObject::connect(&load, &QTimer::timeout, [&] {
        const double level = (step % 100) / 100.0;
        for (const auto& target : targets) target->fireExternalChange(level);
        twister.send(ControllerEvent{
            ControllerEvent::Turned{step % 16, static_cast<std::uint8_t>(step % 128)}});
        ++step;
    });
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
            100.0 * (processSeconds(RUSAGE_THREAD) - mainStarted) / seconds};
}

void report(benchmark::State& state, const Shares& shares) {
    state.counters["core_percent"] = shares.process;
    state.counters["main_thread_percent"] = shares.mainThread;
}

void BM_LoopbackWithoutPages(benchmark::State& state) {
    LoopbackApp app;
    for (auto _ : state) report(state, runLoad(app));
}
BENCHMARK(BM_LoopbackWithoutPages)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LoopbackSixteenStreams(benchmark::State& state) {
    LoopbackApp app;
    const pid_t readers = startReaders(app.server->port(), app.requests());
    QElapsedTimer waited;
    waited.start();
    while (app.server->streamCount() < 16 && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    state.counters["streams"] = static_cast<double>(app.server->streamCount());
    for (auto _ : state) report(state, runLoad(app));
    kill(readers, SIGKILL);
    waitpid(readers, nullptr, 0);
}
BENCHMARK(BM_LoopbackSixteenStreams)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace veldrin

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
