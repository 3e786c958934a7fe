// The turn road: a driver's `turned` event for a mapped knob through the engine to its target
// and the ring sent back to the driver, and a target's report coming back as a ring. Counts
// heap allocations per event with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "CountingDriver.h"
#include "QuietTarget.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

// GCC sees the replaced operators inlined into one another and takes malloc/free for a
// mismatch with new/delete; they are the matching pair here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace veldrin {
namespace {

using bench::CountingDriver;

struct Road {
    test::ManualScheduler scheduler;
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    bench::QuietFactory factory;
    CountingDriver* driver = nullptr;
    std::unique_ptr<ControlEngine> engine;

    Road() {
        AppConfig config;
        auto mapping = config.mapping(bench::QuietFactory::kSlot);
        mapping.kind = TargetKind::systemVolume;
        config.setMapping(mapping);
        ConfigurationStorage(defaults, secrets)
            .save(config, std::string(AppConfig::twisterDefaultsKey));
        auto counting = std::make_unique<CountingDriver>();
        driver = counting.get();
        engine = std::make_unique<ControlEngine>(
            std::move(counting), true,
            EngineServices{scheduler, scheduler, defaults, secrets, factory, {}});
        scheduler.advance(10.0);
    }
};

void reportAllocations(benchmark::State& state, std::size_t before) {
    const auto events = static_cast<double>(state.iterations());
    state.counters["allocs/event"] =
        static_cast<double>(allocations.load() - before) / (events > 0 ? events : 1);
    state.counters["events/s"] = benchmark::Counter(events, benchmark::Counter::kIsRate);
}

// Turns the knob back and forth; virtual time stands still, so no timer falls due.
void BM_TurnedToTargetAndRing(benchmark::State& state) {
    Road road;
    std::uint8_t raw = 10;
    // Warm up: the first turn makes the per-slot entries the road keeps.
    road.driver->host()->controllerDidSend(
        ControllerEvent::Turned{bench::QuietFactory::kSlot, raw});
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        raw = raw == 10 ? 11 : 10;
        road.driver->host()->controllerDidSend(
            ControllerEvent::Turned{bench::QuietFactory::kSlot, raw});
        benchmark::DoNotOptimize(road.factory.knob->lastLevel);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_TurnedToTargetAndRing);

// The same with 5 ms of virtual time per event, so the touch clear, the UI refresh and the
// other timers on the road fall due as they do in use.
void BM_TurnedWithTimePassing(benchmark::State& state) {
    Road road;
    std::uint8_t raw = 10;
    road.driver->host()->controllerDidSend(
        ControllerEvent::Turned{bench::QuietFactory::kSlot, raw});
    road.scheduler.advance(1.0);
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        raw = raw == 10 ? 11 : 10;
        road.driver->host()->controllerDidSend(
            ControllerEvent::Turned{bench::QuietFactory::kSlot, raw});
        road.scheduler.advance(0.005);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_TurnedWithTimePassing);

// The same road while a log sink listens, as in the app: the activity line of every turn is
// built and written, which allocates.
void BM_TurnedWithActivityLog(benchmark::State& state) {
    struct DiscardingSink : LogSink {
        void write(const LogRecord&) override {}
    };
    const auto sink = std::make_shared<DiscardingSink>();
    Log::addSink(sink);
    Road road;
    std::uint8_t raw = 10;
    road.driver->host()->controllerDidSend(
        ControllerEvent::Turned{bench::QuietFactory::kSlot, raw});
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        raw = raw == 10 ? 11 : 10;
        road.driver->host()->controllerDidSend(
            ControllerEvent::Turned{bench::QuietFactory::kSlot, raw});
    }
    reportAllocations(state, before);
    Log::removeSink(sink);
}
BENCHMARK(BM_TurnedWithActivityLog);

// A target's report of a new level coming back as a ring; outside the hand-turn guard.
void BM_TargetReportToRing(benchmark::State& state) {
    Road road;
    const auto& target = *road.factory.knob;
    double level = 0.25;
    target.report(level);
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        level = level == 0.25 ? 0.75 : 0.25;
        target.report(level);
        benchmark::DoNotOptimize(road.driver->lastRing);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_TargetReportToRing);

}  // namespace
}  // namespace veldrin

BENCHMARK_MAIN();
