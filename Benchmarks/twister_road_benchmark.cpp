// The Twister road: raw MIDI words from a Midi Fighter Twister through the MIDI engine, its
// device link and the Twister driver into a control engine, and a target's report coming back
// through the engine and the driver as the ring's bytes on the wire. Counts heap allocations
// per event with a replaced global operator new.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "QuietTarget.h"
#include "Support/FakeFileSystem.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// Kept out of line: inlined into a caller, GCC takes the malloc/free pairs for mismatched
// new/delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace veldrin {
namespace {

// One Twister and nothing else, with a send that only keeps the last word, so the figures
// are those of the road and not of a recording fake.
class OneTwisterMidiSystem : public MidiSystem {
  public:
    static constexpr MidiObjectRef kDevice = 1, kEntity = 2, kSource = 3, kDestination = 4;

    std::optional<MidiSystemError> createClient(const std::string&, NotificationHandler) override {
        return std::nullopt;
    }
    std::optional<MidiSystemError> createInputPort(const std::string&,
                                                   InputHandler onInput) override {
        input = std::move(onInput);
        return std::nullopt;
    }
    std::optional<MidiSystemError> createOutputPort(const std::string&) override {
        return std::nullopt;
    }
    void disposeClient() override { input = nullptr; }
    std::vector<MidiEndpoint> sources() const override {
        return {{kSource, "Midi Fighter Twister", kEntity, kDevice}};
    }
    std::vector<MidiEndpoint> destinations() const override {
        return {{kDestination, "Midi Fighter Twister", kEntity, kDevice}};
    }
    std::vector<MidiDevice> devices() const override {
        MidiDevice device;
        device.ref = kDevice;
        device.name = "Midi Fighter Twister";
        device.uniqueID = 7001;
        device.entities = {kEntity};
        return {device};
    }
    bool connectSource(MidiObjectRef) override { return true; }
    void disconnectSource(MidiObjectRef) override {}
    void send(MidiObjectRef, std::span<const std::uint32_t> words) override {
        if (!words.empty()) lastSent = words.front();
        ++sends;
    }
    std::optional<MidiObjectRef> createVirtualSource(const std::string&) override {
        return std::nullopt;
    }
    std::optional<MidiObjectRef> createVirtualDestination(const std::string&,
                                                          InputHandler) override {
        return std::nullopt;
    }
    void sendFromVirtualSource(MidiObjectRef, std::span<const std::uint32_t>) override {}
    void disposeVirtualEndpoint(MidiObjectRef) override {}

    InputHandler input;
    std::uint32_t lastSent = 0;
    std::size_t sends = 0;
};

// A control engine on the real Twister driver and MIDI engine, with slot 5 mapped.
struct Road {
    OneTwisterMidiSystem midi;
    test::ManualScheduler scheduler;
    test::FakeFileSystem files;
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    bench::QuietFactory targets;
    MidiEngine midiEngine{midi, scheduler, scheduler, files};
    std::unique_ptr<ControlEngine> engine;

    Road() {
        AppConfig config;
        auto mapping = config.mapping(5);
        mapping.kind = TargetKind::obs;
        config.setMapping(mapping);
        ConfigurationStorage(defaults, secrets).save(config, "VeldrinCore.config.v1");
        engine = std::make_unique<ControlEngine>(
            std::make_unique<TwisterDriver>(
                1, TwisterDriverServices{midiEngine, scheduler, scheduler, defaults}),
            true,
            EngineServices{scheduler, scheduler, defaults, secrets, targets,
                           [this]() -> std::optional<std::string> {
                               if (midiEngine.start()) return "MIDI did not start";
                               return std::nullopt;
                           }});
        scheduler.advance(1);
    }
};

// Raw bytes in: B0 05 vv from the Twister's source, through the MIDI engine's input
// handler, the link, the driver's message text and routing, to the engine (which keeps the
// message's text in a buffer of its own) and the target.
void BM_TwisterTurnBytesIntoEngine(benchmark::State& state) {
    Road road;
    std::array<std::uint32_t, 2> words{controlChangeWord(0, 5, 10), controlChangeWord(0, 5, 90)};
    std::size_t i = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        road.midi.input(OneTwisterMidiSystem::kSource,
                        std::span<const std::uint32_t>(&words[i++ & 1], 1));
    }
    state.counters["allocs_per_event"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TwisterTurnBytesIntoEngine);

// A target's report back out: the target's callback, the engine's feedback, the driver's
// ring, and the control change written to the Twister's destination.
void BM_TwisterReportToRingBytes(benchmark::State& state) {
    Road road;
    auto target = road.targets.knob;
    if (!target) {
        state.SkipWithError("slot 5 has no target");
        return;
    }
    const std::array<double, 2> levels{0.25, 0.75};
    std::size_t i = 0;
    const std::size_t sendsBefore = road.midi.sends;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        target->report(levels[i++ & 1]);
    }
    state.counters["allocs_per_event"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["sends_per_event"] = benchmark::Counter(
        static_cast<double>(road.midi.sends - sendsBefore), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(road.midi.lastSent);
}
BENCHMARK(BM_TwisterReportToRingBytes);

}  // namespace
}  // namespace veldrin

BENCHMARK_MAIN();
