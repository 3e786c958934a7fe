#include "VeldrinCore/Targets/Local/AppAudioMeter.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/RandomSource.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

// One metered source: its recording (none while stopped) and the levels last shown.
struct AppAudioMeter::Tap {
    std::string source;
    std::unique_ptr<MeterTaps::Recording> recording;
    std::optional<std::vector<std::uint32_t>> streams;  // none for the whole output
    std::optional<std::string> output;
    std::pair<double, double> shown{0, 0};
    std::uint64_t lastBlocks = 0;
    double lastAlive = 0;
    double retryAfter = kFirstRetry;

    bool isSystem() const { return source == kSystemSource; }
};

AppAudioMeter::AppAudioMeter(MeterTaps& taps, Scheduler& scheduler, const Clock& clock,
                             KeyValueStore& defaults, RandomSource& random)
    : taps_(taps), scheduler_(scheduler), clock_(clock), defaults_(defaults), random_(random) {
    changed_ = taps_.changed.connect([this] { refresh(); });
}

AppAudioMeter::~AppAudioMeter() = default;

Connection AppAudioMeter::subscribeMeter(const std::string& source, Handler handler) {
    const Uuid id = random_.uuid();
    handlers_[id] = {source, std::move(handler)};
    if (!tapsBySource_.contains(source)) {
        auto tap = std::make_unique<Tap>();
        tap->source = source;
        tap->lastAlive = clock_.now();
        Tap& added = *tap;
        tapsBySource_[source] = std::move(tap);
        refresh(added);
    }
    updatePolling();
    return connections_.make([this, id] { unsubscribe(id); });
}

void AppAudioMeter::unsubscribe(const Uuid& id) {
    const auto found = handlers_.find(id);
    if (found == handlers_.end()) return;
    const std::string source = found->second.first;
    handlers_.erase(found);
    const bool stillWanted = std::any_of(handlers_.begin(), handlers_.end(),
                                         [&](const auto& h) { return h.second.first == source; });
    if (!stillWanted) tapsBySource_.erase(source);  // its recording ends with it
    updatePolling();
}

bool AppAudioMeter::isEnabled() const {
    return defaults_.boolValue(kEnabledKey).value_or(false);
}

void AppAudioMeter::setEnabled(bool enabled) {
    defaults_.setBool(kEnabledKey, enabled);
    if (!enabled) stopAll();
    enabledChanged();
}

// Subscribers lose their subscriptions and subscribe again when the meters are switched on.
void AppAudioMeter::stopAll() {
    tapsBySource_.clear();
    handlers_.clear();
    updatePolling();
}

void AppAudioMeter::refresh() {
    for (auto& [source, tap] : tapsBySource_) refresh(*tap);
}

void AppAudioMeter::updatePolling() {
    if (tapsBySource_.empty()) {
        pollTimer_.cancel();
    } else if (!pollTimer_) {
        pollTimer_ = scheduler_.every(kPollInterval, [this] { poll(); });
    }
}

// A source whose recording is not running still delivers levels, falling to 0.
void AppAudioMeter::poll() {
    std::vector<std::pair<Handler, std::pair<double, double>>> calls;
    for (auto& [source, tap] : tapsBySource_) {
        checkHealth(*tap);
        const auto levels = read(*tap);
        for (const auto& [id, handler] : handlers_) {
            if (handler.first == source) calls.emplace_back(handler.second, levels);
        }
    }
    // Handlers may subscribe or unsubscribe; they run once the maps are no longer walked.
    for (const auto& [handler, levels] : calls) handler(levels.first, levels.second);
}

double AppAudioMeter::level(float peak) {
    if (!(peak > 0)) return 0;
    const double db = 20 * std::log10(static_cast<double>(peak));
    return std::clamp((db + 60) / 60, 0.0, 1.0);
}

std::pair<double, double> AppAudioMeter::read(Tap& tap) {
    std::pair<float, float> peaks{0, 0};
    if (tap.recording) peaks = tap.recording->takePeaks();
    tap.shown.first = std::max(level(peaks.first), tap.shown.first - kFallPerPoll);
    tap.shown.second = std::max(level(peaks.second), tap.shown.second - kFallPerPoll);
    tap.shown.first = std::max(tap.shown.first, 0.0);
    tap.shown.second = std::max(tap.shown.second, 0.0);
    return tap.shown;
}

std::optional<std::vector<std::uint32_t>> AppAudioMeter::wantedStreams(const Tap& tap) {
    if (tap.isSystem()) return std::nullopt;
    return taps_.streams(tap.source.substr(4));  // less "app:"
}

void AppAudioMeter::refresh(Tap& tap) {
    const auto streams = wantedStreams(tap);
    const auto output = taps_.defaultOutput();
    if (streams == tap.streams && output == tap.output && tap.recording) return;
    tap.recording.reset();
    tap.streams = streams;
    tap.output = output;
    tap.lastAlive = clock_.now();
    // An application that plays nothing stays stopped until its streams appear.
    if (!tap.isSystem() && streams->empty()) return;
    if (!output) return;
    start(tap, *output);
}

void AppAudioMeter::start(Tap& tap, const std::string& output) {
    tap.recording = taps_.record(output, tap.streams);
    if (!tap.recording) return;
    tap.lastBlocks = tap.recording->blocks();
    log_.info("Veldrin meter: {} started ({} streams)", publicText(tap.source),
              static_cast<std::int64_t>(tap.streams ? tap.streams->size() : 0));
}

// A recording that delivers no audio for longer than `retryAfter` is made again; the waits
// double up to a minute for as long as nothing arrives, and a delivery resets them.
void AppAudioMeter::checkHealth(Tap& tap) {
    const std::uint64_t blocks = tap.recording ? tap.recording->blocks() : tap.lastBlocks;
    const double now = clock_.now();
    if (blocks != tap.lastBlocks) {
        tap.lastBlocks = blocks;
        tap.lastAlive = now;
        tap.retryAfter = kFirstRetry;
        return;
    }
    if (now - tap.lastAlive <= tap.retryAfter) return;
    tap.lastAlive = now;
    tap.retryAfter = std::min(tap.retryAfter * 2, kLongestRetry);
    const auto streams = wantedStreams(tap);
    if (!tap.isSystem() && streams->empty()) return;
    const auto output = taps_.defaultOutput();
    if (!output) return;
    log_.notice("Veldrin meter: {} stopped getting audio; starting it again",
                publicText(tap.source));
    tap.recording.reset();
    tap.streams = streams;
    tap.output = output;
    start(tap, *output);
}

}  // namespace veldrin
