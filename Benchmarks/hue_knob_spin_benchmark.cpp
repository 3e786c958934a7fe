// A fast spin of Hue knobs against a fake bridge, in virtual time: eight brightness knobs on
// eight lights of one bridge, each turned 100 steps in one second, the bridge answering every
// request after 30 ms. Reports the requests one spin costs, the most requests the bridge had
// in flight at once (the queue allows 4), and how long after a knob's last step its last
// value reached the bridge (at most 150 ms is the goal).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Support/FakeHttpClient.h"
#include "Support/ManualScheduler.h"
#include "Support/PairedHueBridge.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"
#include "VeldrinCore/Targets/Hue/HueLightTarget.h"

namespace veldrin {
namespace {

constexpr int kKnobs = 8;
constexpr int kSteps = 100;
constexpr double kSpinSeconds = 1.0;
constexpr double kBridgeLatency = 0.030;
constexpr double kTick = 0.001;

struct SpinFigures {
    double requests = 0;  // "PUT" requests, all knobs together
    std::size_t maxInFlight = 0;
    double worstLastValueDelay = 0;  // seconds after a knob's last step
};

SpinFigures spin() {
    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    HueLightServices services{http, scheduler, scheduler};
    std::vector<std::shared_ptr<HueLightTarget>> knobs;
    for (int knob = 0; knob < kKnobs; ++knob) {
        knobs.push_back(std::make_shared<HueLightTarget>(
            services, test::pairedHueBridge(), std::to_string(knob + 1), HueControl::brightness));
        knobs.back()->start();
    }
    SpinFigures figures;
    std::map<std::size_t, double> sentAt;       // exchange → when it reached the bridge
    std::map<std::string, double> lastValueAt;  // light path → when its final value arrived
    const std::string finalBody = R"("bri":254)";
    std::size_t seen = 0;
    const int ticks = static_cast<int>((kSpinSeconds + 1.0) / kTick);
    for (int tick = 0; tick <= ticks; ++tick) {
        const double now = tick * kTick;
        const int step = static_cast<int>(now / kSpinSeconds * kSteps + 1e-9);
        if (tick % static_cast<int>(kSpinSeconds / kSteps / kTick) == 0 && step >= 1 &&
            step <= kSteps) {
            for (auto& knob : knobs) knob->encoderChanged(static_cast<double>(step) / kSteps);
        }
        for (; seen < http.count(); ++seen) {
            auto& exchange = http.exchange(seen);
            if (exchange.isEventStream) continue;
            sentAt[seen] = now;
            if (exchange.request.method != "PUT") continue;
            figures.requests += 1;
            if (exchange.request.body.find(finalBody) != std::string::npos) {
                lastValueAt.emplace(exchange.request.url, now);
            }
        }
        std::size_t inFlight = 0;
        for (auto& [index, at] : sentAt) {
            if (!http.exchange(index).finished) ++inFlight;
        }
        figures.maxInFlight = std::max(figures.maxInFlight, inFlight);
        for (auto& [index, at] : sentAt) {
            if (!http.exchange(index).finished && now - at >= kBridgeLatency - 1e-9) {
                http.respond(index, 200, R"([{"success":{}}])");
            }
        }
        scheduler.advance(kTick);
    }
    for (const auto& [light, at] : lastValueAt) {
        figures.worstLastValueDelay = std::max(figures.worstLastValueDelay, at - kSpinSeconds);
    }
    if (lastValueAt.size() < static_cast<std::size_t>(kKnobs)) figures.worstLastValueDelay = 1e9;
    for (auto& knob : knobs) knob->stop();
    return figures;
}

void BM_HueKnobSpin(benchmark::State& state) {
    SpinFigures figures;
    for (auto _ : state) {
        figures = spin();
        benchmark::DoNotOptimize(figures);
    }
    state.counters["requests_per_spin"] = figures.requests;
    state.counters["requests_per_knob"] = figures.requests / kKnobs;
    state.counters["max_in_flight"] = static_cast<double>(figures.maxInFlight);
    state.counters["last_value_delay_ms"] = figures.worstLastValueDelay * 1000;
}
BENCHMARK(BM_HueKnobSpin)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldrin

BENCHMARK_MAIN();
