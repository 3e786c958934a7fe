// A fader dragged on the web controller page, end to end on loopback: libmicrohttpd and the web
// server on the main thread, a client thread playing the browser, which sends one "/act" value
// command per step, waits for its answer, and opens a new connection only when the server
// closed the last one. Reports each step's round trip (median, p99, worst) and how many
// connections the drag took.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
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

constexpr int kSteps = 600;
constexpr auto kStepSpacing = std::chrono::milliseconds(4);

struct DragApp : test::WebControllersRig<QtScheduler> {
    MicroHttpdListener listener;
    std::unique_ptr<WebServer> server;

    DragApp() {
        defaults.setBool(WebServer::kEnabledKey, true);
        makeControllers();
        web().modifyConfig([](AppConfig& config) {
            EncoderMapping mapping = config.mapping(0);
            mapping.kind = TargetKind::systemVolume;
            config.setMapping(mapping);
        });
        WebServer::Services services{defaults, secrets, scheduler, scheduler, random, listener};
        services.port = 0;
        server = std::make_unique<WebServer>(*devices, services);
    }
};

int connectLoopback(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Reads one answer without a body (the commands answer 204); false when the connection ends
// first. `closes` says whether the server ends the connection after it.
bool readAnswer(int socket, bool& closes) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t count = ::read(socket, buffer, sizeof buffer);
        if (count <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(count));
    }
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    closes = head.find("connection: close") != std::string::npos;
    return head.starts_with("http/1.1 204");
}

struct DragResult {
    std::vector<double> milliseconds;
    int connections = 0;
    bool failed = false;
};

DragResult drag(int port, const std::string& token) {
    DragResult result;
    int socket = -1;
    for (int step = 0; step < kSteps && !result.failed; ++step) {
        const std::string request =
            "GET /act?cmd=value&slot=0&value=" + std::to_string((step % 100) / 100.0) +
            "&token=" + token + " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n";
        const auto started = std::chrono::steady_clock::now();
        if (socket < 0) {
            socket = connectLoopback(port);
            ++result.connections;
        }
        bool closes = false;
        if (socket < 0 || ::write(socket, request.data(), request.size()) < 0 ||
            !readAnswer(socket, closes)) {
            result.failed = true;
            break;
        }
        result.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
        if (closes) {
            ::close(socket);
            socket = -1;
        }
        std::this_thread::sleep_for(kStepSpacing);
    }
    if (socket >= 0) ::close(socket);
    return result;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_FaderDragOnLoopback(benchmark::State& state) {
    DragApp app;
    for (auto _ : state) {
        DragResult result;
        std::atomic<bool> done = false;
        std::thread browser([&] {
            result = drag(app.server->port(), app.server->token());
            done = true;
        });
        // The main thread serves, as the app's does.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done) loop.quit();
        });
        poll.start(5);
        loop.exec();
        browser.join();
        if (result.failed) state.SkipWithError("a step got no answer");
        state.counters["steps"] = static_cast<double>(result.milliseconds.size());
        state.counters["connections"] = result.connections;
        state.counters["median_ms"] = percentile(result.milliseconds, 0.5);
        state.counters["p99_ms"] = percentile(result.milliseconds, 0.99);
        state.counters["worst_ms"] = percentile(result.milliseconds, 1.0);
    }
}
BENCHMARK(BM_FaderDragOnLoopback)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace veldrin

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
