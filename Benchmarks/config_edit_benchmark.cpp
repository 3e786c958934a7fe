// One mapping edit on a full configuration (every control of both layers assigned): the
// assignment and its change handling, the undo record, the target rebuild that follows it and
// the saving. Counts the heap bytes each kept undo step holds with a replaced global
// operator new.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace {

// Bytes currently held on the heap, as the allocator counts them.
std::atomic<std::ptrdiff_t> liveBytes{0};

}  // namespace

// Kept out of line: inlined into a caller, GCC takes the malloc/free pairs for mismatched
// new/delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        liveBytes.fetch_add(static_cast<std::ptrdiff_t>(malloc_usable_size(p)),
                            std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    liveBytes.fetch_sub(static_cast<std::ptrdiff_t>(malloc_usable_size(p)),
                        std::memory_order_relaxed);
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    ::operator delete(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    ::operator delete(p);
}

namespace veldrin {
namespace {

// Past the target rebuild's delay, short of the save's.
constexpr double kRebuildSettles = 0.45;
// Far enough apart that every edit is an undo step of its own.
constexpr double kBetweenEdits = 1.5;

// Every control on both layers assigned, named and coloured, with a wheel on every eighth.
AppConfig fullConfig() {
    AppConfig config;
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        EncoderMapping mapping = config.mapping(id);
        mapping.kind = id % 8 == 0 ? TargetKind::wheel : TargetKind::obs;
        mapping.name = "Control " + std::to_string(id);
        mapping.obsInput = "Microphone input number " + std::to_string(id % 16);
        mapping.offColor = 10;
        mapping.onColor = 80;
        if (mapping.kind == TargetKind::wheel) {
            for (int item = 0; item < AppConfig::wheelItemLimit; ++item) {
                mapping.wheelItems.push_back(GestureAction::none());
            }
        }
        config.setMapping(mapping);
    }
    return config;
}

struct Engine {
    test::ManualScheduler scheduler;
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    test::RecordingTargetFactory targets;
    std::unique_ptr<ControlEngine> engine;

    Engine() {
        ConfigurationStorage(defaults, secrets)
            .save(fullConfig(), std::string(AppConfig::twisterDefaultsKey));
        engine = std::make_unique<ControlEngine>(
            std::make_unique<test::RecordingDriver>(ControllerLayout::twister()), true,
            EngineServices{scheduler, scheduler, defaults, secrets, targets,
                           [] { return std::optional<std::string>(); }});
        scheduler.advance(kBetweenEdits);
    }

    // Renames one control, alternating between two names so each edit is a change.
    void edit(std::size_t n) {
        const int id = static_cast<int>(n % AppConfig::slotCount);
        engine->modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            mapping.name = (n / AppConfig::slotCount) % 2 == 0 ? "Edited" : "Edited again";
            config.setMapping(mapping);
        });
    }
};

// The edit with everything it sets off until the targets are rebuilt. Each edit is its own
// undo step; time moves on between them outside the measurement.
void BM_ConfigMappingEdit(benchmark::State& state) {
    Engine e;
    std::size_t n = 0;
    for (auto _ : state) {
        e.edit(n++);
        e.scheduler.advance(kRebuildSettles);
        state.PauseTiming();
        e.scheduler.advance(kBetweenEdits);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(e.engine->canUndo());
}
BENCHMARK(BM_ConfigMappingEdit)->Unit(benchmark::kMicrosecond);

// The heap an undo step keeps: the growth of the live heap over a run of edits that each
// record a step (fewer than the undo limit), once everything they set off has settled.
void BM_ConfigUndoStepMemory(benchmark::State& state) {
    constexpr std::size_t kEdits = 50;
    double bytesPerStep = 0;
    for (auto _ : state) {
        Engine e;
        const std::ptrdiff_t before = liveBytes.load();
        for (std::size_t n = 0; n < kEdits; ++n) {
            e.edit(n);
            e.scheduler.advance(kBetweenEdits);
        }
        bytesPerStep = static_cast<double>(liveBytes.load() - before) / kEdits;
    }
    state.counters["bytes_per_undo_step"] = bytesPerStep;
}
BENCHMARK(BM_ConfigUndoStepMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldrin

BENCHMARK_MAIN();
