// The web server's pushed updates under load, in virtual time: 16 open event streams (8 mirrors
// of the Twister, 4 web controller pages, 2 meter bridges, 2 overlays) while every shown control
// changes value and a knob is turned on every tick, for one second. Each stream then gets an
// update at every tick, 20 a second. Reports the CPU time one such second costs as a share of
// one core (the goal is under 2 % for the pages' part: the difference to the same second
// without pages), and the updates each stream received. A second load moves one web controller
// fader 20 times a second (as a page's commands) while the mirrors and meter bridges show the
// web controller, and reports the bytes each stream received per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeWebListener.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "Support/WebControllersRig.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Web/WebServer.h"

namespace veldrin {
namespace {

constexpr int kTicksPerSecond = 20;

struct Load : test::WebControllersRig<test::ManualScheduler> {
    test::FakeWebListener listener;
    std::unique_ptr<WebServer> server;
    std::vector<std::shared_ptr<test::FakeWebEventSink>> streams;
    std::vector<std::shared_ptr<test::RecordingTarget>> shown;
    test::RecordingDriver* twister = nullptr;

    explicit Load(bool withStreams = true) {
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
        scheduler.advance(1);
        for (const auto& built : targets.built) {
            shown.push_back(std::dynamic_pointer_cast<test::RecordingTarget>(built.target));
        }
        twister = static_cast<test::RecordingDriver*>(&devices->main().driver());
        server = std::make_unique<WebServer>(
            *devices,
            WebServer::Services{defaults, secrets, scheduler, scheduler, random, listener});
        const std::vector<std::string> pages{"panel",      "panel",      "panel",      "panel",
                                             "panel",      "panel",      "panel",      "panel",
                                             "controller", "controller", "controller", "controller",
                                             "meters",     "meters",     "overlay",    "overlay"};
        for (const std::string& page : pages) {
            if (!withStreams) break;
            WebRequest request;
            request.path = "/events";
            request.headers["host"] = "localhost:9033";
            request.query = {{"page", page}, {"token", server->token()}};
            streams.push_back(listener.get(request).stream);
        }
    }

    // One second: every shown control moves and a knob turns at each tick.
    void second(int& step) {
        for (int tick = 0; tick < kTicksPerSecond; ++tick, ++step) {
            const double level = (step % 100) / 100.0;
            for (const auto& target : shown) target->fireExternalChange(level);
            twister->send(ControllerEvent{
                ControllerEvent::Turned{step % 16, static_cast<std::uint8_t>(step % 128)}});
            scheduler.advance(1.0 / kTicksPerSecond);
        }
        for (const auto& stream : streams) stream->readAll();
    }
    // One second of one web controller fader moving, as a page's commands.
    void faderSecond(int& step) {
        for (int tick = 0; tick < kTicksPerSecond; ++tick, ++step) {
            WebRequest move;
            move.path = "/act";
            move.headers["host"] = "localhost:9033";
            move.query = {{"cmd", "value"},
                          {"slot", "0"},
                          {"value", std::to_string((step % 100) / 100.0)},
                          {"token", server->token()}};
            server->handle(move);
            scheduler.advance(1.0 / kTicksPerSecond);
        }
        for (const auto& stream : streams) stream->readAll();
    }
    std::size_t receivedBytes() const {
        std::size_t bytes = 0;
        for (const auto& stream : streams) bytes += stream->received.size();
        return bytes;
    }
    // Drops what the pages have read, keeping memory flat.
    void forgetReceived() {
        for (const auto& stream : streams) {
            stream->received.clear();
            stream->taken = 0;
        }
    }
};

std::size_t updateCount(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = bytes.find("event: update", at)) != std::string::npos; ++at) {
        ++count;
    }
    return count;
}

// CPU time of this process per simulated second, as a percentage of one core.
double corePercent(std::clock_t start, benchmark::IterationCount seconds) {
    const double cpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    return 100.0 * cpu / static_cast<double>(seconds);
}

// The same second without any page open: the engines' own share, for comparison.
void BM_SameLoadWithoutPages(benchmark::State& state) {
    Load load(false);
    int step = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) load.second(step);
    state.counters["core_percent"] = corePercent(start, state.iterations());
}
BENCHMARK(BM_SameLoadWithoutPages)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WebEventStreams(benchmark::State& state) {
    Load load;
    int step = 0;
    load.second(step);  // the pages' first states
    load.forgetReceived();
    int seconds = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        load.second(step);
        ++seconds;
        if (seconds % 8 == 0) {
            load.forgetReceived();
        }
    }
    state.counters["core_percent"] = corePercent(start, state.iterations());
    Load counted;
    int countedStep = 0;
    counted.second(countedStep);
    counted.forgetReceived();
    counted.second(countedStep);
    std::size_t fewest = SIZE_MAX;
    for (const auto& stream : counted.streams) {
        fewest = std::min(fewest, updateCount(stream->received));
    }
    state.counters["updates_per_stream_second"] = static_cast<double>(fewest);
    state.counters["streams"] = static_cast<double>(load.streams.size());
}
BENCHMARK(BM_WebEventStreams)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OneFaderWithoutPages(benchmark::State& state) {
    Load load(false);
    load.devices->setCurrent(load.web());
    int step = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) load.faderSecond(step);
    state.counters["core_percent"] = corePercent(start, state.iterations());
}
BENCHMARK(BM_OneFaderWithoutPages)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OneFaderSixteenStreams(benchmark::State& state) {
    Load load;
    load.devices->setCurrent(load.web());
    int step = 0;
    load.faderSecond(step);  // the pages' first states
    load.forgetReceived();
    std::size_t bytes = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        load.faderSecond(step);
        bytes += load.receivedBytes();
        load.forgetReceived();
    }
    state.counters["core_percent"] = corePercent(start, state.iterations());
    state.counters["bytes_per_stream_second"] = static_cast<double>(bytes) /
                                                static_cast<double>(load.streams.size()) /
                                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneFaderSixteenStreams)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace veldrin

BENCHMARK_MAIN();
