// One mapping edit on a full configuration (every control of both layers assigned): the
// assignment and its change handling, the undo record, the saving and the target rebuild that
// follows it, with the defaults in memory and in the app's defaults files. Then the parts of a
// save: encoding the configuration, and writing it to one file of every key (as earlier
// versions did) or to its key's own file. Counts the heap bytes each kept undo step holds with
// a replaced global operator new.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "Platform/JsonFileStore.h"
#include "Platform/KeyFileStore.h"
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

// Past the target rebuild's delay.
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

// A fresh folder for defaults files on the disk of the temporary folder, removed afterwards.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veldrin-bench-XXXXXX");
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The configuration's document as it is stored.
std::string fullConfigDocument() {
    test::InMemoryStore store;
    test::InMemorySecretStore secrets;
    ConfigurationStorage(store, secrets).save(fullConfig(), "config");
    return *store.stringValue("config");
}

struct Engine {
    test::ManualScheduler scheduler;
    test::InMemorySecretStore secrets;
    test::RecordingTargetFactory targets;
    std::unique_ptr<ControlEngine> engine;

    explicit Engine(KeyValueStore& defaults) {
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

// The edit with everything it sets off until the targets are rebuilt, its save included. Each
// edit is its own undo step; time moves on between them outside the measurement.
void BM_ConfigMappingEdit(benchmark::State& state) {
    test::InMemoryStore defaults;
    Engine e(defaults);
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

// The same edit saved to the app's defaults files: the time measured is the app's; the
// writer's flush and rename that follow on its own thread are counted apart
// ("writer_us", waited for outside the measurement).
void BM_ConfigMappingEditSavedToFiles(benchmark::State& state) {
    TemporaryFolder folder;
    KeyFileStore defaults(folder.path() + "/defaults", "");
    Engine e(defaults);
    defaults.finishWrites();
    std::size_t n = 0;
    std::chrono::duration<double, std::micro> writer{0};
    for (auto _ : state) {
        e.edit(n++);
        e.scheduler.advance(kRebuildSettles);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        defaults.finishWrites();
        writer += std::chrono::steady_clock::now() - start;
        e.scheduler.advance(kBetweenEdits);
        state.ResumeTiming();
    }
    state.counters["writer_us"] = writer.count() / static_cast<double>(std::max<std::size_t>(n, 1));
}
BENCHMARK(BM_ConfigMappingEditSavedToFiles)->Unit(benchmark::kMicrosecond);

// Encoding the full configuration into its stored document.
void BM_ConfigSaveEncoding(benchmark::State& state) {
    const AppConfig config = fullConfig();
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    for (auto _ : state) ConfigurationStorage(defaults, secrets).save(config, "config");
    state.counters["document_bytes"] =
        static_cast<double>(defaults.stringValue("config").value_or("").size());
}
BENCHMARK(BM_ConfigSaveEncoding)->Unit(benchmark::kMicrosecond);

// Writing the document as earlier versions did: every key rewritten into one file, flushed
// and renamed before the call returns. The file also holds a second controller's
// configuration and a few small keys.
void BM_ConfigSaveToOneFileOfEveryKey(benchmark::State& state) {
    TemporaryFolder folder;
    JsonFileStore defaults(folder.path() + "/defaults.json");
    const std::string document = fullConfigDocument();
    defaults.setString("VeldrinCore.config.device.Other.v1", document);
    for (int k = 0; k < 20; ++k) defaults.setInteger("small." + std::to_string(k), k);
    std::size_t n = 0;
    for (auto _ : state) {
        defaults.setString(std::string(AppConfig::twisterDefaultsKey),
                           document + std::string(n++ % 2, ' '));
    }
}
BENCHMARK(BM_ConfigSaveToOneFileOfEveryKey)->Unit(benchmark::kMicrosecond);

// Writing it to its key's own file: the app's part (the complete file under its pending name)
// and, apart, until the writer has flushed and renamed it ("writer_us").
void BM_ConfigSaveToItsKeysFile(benchmark::State& state) {
    TemporaryFolder folder;
    KeyFileStore defaults(folder.path() + "/defaults", "");
    const std::string document = fullConfigDocument();
    defaults.setString("VeldrinCore.config.device.Other.v1", document);
    for (int k = 0; k < 20; ++k) defaults.setInteger("small." + std::to_string(k), k);
    defaults.finishWrites();
    std::size_t n = 0;
    std::chrono::duration<double, std::micro> writer{0};
    for (auto _ : state) {
        defaults.setString(std::string(AppConfig::twisterDefaultsKey),
                           document + std::string(n++ % 2, ' '));
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        defaults.finishWrites();
        writer += std::chrono::steady_clock::now() - start;
        state.ResumeTiming();
    }
    state.counters["writer_us"] = writer.count() / static_cast<double>(std::max<std::size_t>(n, 1));
}
BENCHMARK(BM_ConfigSaveToItsKeysFile)->Unit(benchmark::kMicrosecond);

// The heap an undo step keeps: the growth of the live heap over a run of edits that each
// record a step (fewer than the undo limit), once everything they set off has settled. The
// first edit's save fills the engine's encoder with the text of every mapping, once; that is
// counted apart ("encoder_bytes").
void BM_ConfigUndoStepMemory(benchmark::State& state) {
    constexpr std::size_t kEdits = 50;
    double bytesPerStep = 0;
    double encoderBytes = 0;
    for (auto _ : state) {
        test::InMemoryStore defaults;
        Engine e(defaults);
        const std::ptrdiff_t start = liveBytes.load();
        e.edit(kEdits);
        e.scheduler.advance(kBetweenEdits);
        const std::ptrdiff_t before = liveBytes.load();
        encoderBytes = static_cast<double>(before - start);
        for (std::size_t n = 0; n < kEdits; ++n) {
            e.edit(n);
            e.scheduler.advance(kBetweenEdits);
        }
        bytesPerStep = static_cast<double>(liveBytes.load() - before) / kEdits;
    }
    state.counters["bytes_per_undo_step"] = bytesPerStep;
    state.counters["encoder_bytes"] = encoderBytes;
}
BENCHMARK(BM_ConfigUndoStepMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldrin

BENCHMARK_MAIN();
