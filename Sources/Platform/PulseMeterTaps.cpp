#include "Platform/PulseMeterTaps.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Platform/PulseAudioClient.h"

namespace veldrin {

namespace {

// Written on PulseAudio's thread, read on the main loop; each value is read and written whole.
struct PeakStore {
    std::atomic<float> left{0};
    std::atomic<float> right{0};
    std::atomic<std::uint64_t> blocks{0};
};

void raise(std::atomic<float>& peak, float value) {
    float current = peak.load(std::memory_order_relaxed);
    while (value > current && !peak.compare_exchange_weak(current, value)) {
    }
}

// Interleaved stereo float samples: the highest magnitude of each side.
void storePeaks(PeakStore& store, const void* data, std::size_t bytes) {
    const std::size_t frames = bytes / (2 * sizeof(float));
    float left = 0;
    float right = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        float sample[2];
        std::memcpy(sample, static_cast<const char*>(data) + f * sizeof sample, sizeof sample);
        left = std::max(left, std::fabs(sample[0]));
        right = std::max(right, std::fabs(sample[1]));
    }
    raise(store.left, left);
    raise(store.right, right);
}

void readable(pa_stream* stream, std::size_t, void* store) {
    auto& peaks = *static_cast<PeakStore*>(store);
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) return;
        if (data) storePeaks(peaks, data, bytes);  // none: a hole in the stream
        pa_stream_drop(stream);
        peaks.blocks.fetch_add(1, std::memory_order_relaxed);
    }
}

std::string valueOf(const std::map<std::string, std::string>& properties, const char* key) {
    const auto found = properties.find(key);
    return found == properties.end() ? std::string() : found->second;
}

}  // namespace

class PulseMeterTaps::PulseRecording : public MeterTaps::Recording {
  public:
    explicit PulseRecording(PulseAudioClient& client) : client_(client) {}
    ~PulseRecording() override {
        pa_threaded_mainloop_lock(client_.loop());
        for (pa_stream* stream : streams_) {
            pa_stream_set_read_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        pa_threaded_mainloop_unlock(client_.loop());
    }

    std::pair<float, float> takePeaks() override {
        return {store_.left.exchange(0), store_.right.exchange(0)};
    }
    std::uint64_t blocks() const override { return store_.blocks.load(); }

    // With the loop locked: one recording stream of the sink's monitor (`input` none) or of
    // one playback stream; false with PulseAudio's reason when it cannot be started.
    bool add(const std::string& monitor, std::optional<std::uint32_t> input, std::string& why) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kPeaksPerSecond, 2};
        pa_stream* stream = pa_stream_new(client_.context(), "Veldrin meter", &spec, nullptr);
        if (!stream) {
            why = pa_strerror(pa_context_errno(client_.context()));
            return false;
        }
        streams_.push_back(stream);
        pa_stream_set_read_callback(stream, readable, &store_);
        // A monitor stream of a playback stream finds its sink's monitor itself.
        if (input) pa_stream_set_monitor_stream(stream, *input);
        pa_buffer_attr attributes{};
        std::memset(&attributes, 0xff, sizeof attributes);
        attributes.fragsize = 2 * 2 * sizeof(float);  // two peaks: 20 ms
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_record(stream, input ? nullptr : monitor.c_str(), &attributes,
                                     flags) < 0) {
            why = pa_strerror(pa_context_errno(client_.context()));
            return false;
        }
        return true;
    }

  private:
    PulseAudioClient& client_;
    PeakStore store_;
    std::vector<pa_stream*> streams_;
};

PulseMeterTaps::PulseMeterTaps(PulseAudioClient& client) : client_(client) {
    defaultChanged_ = client_.defaultSinkChanged.connect([this](const std::string&) { changed(); });
    inputsChanged_ = client_.sinkInputsChanged.connect([this] { changed(); });
}

bool PulseMeterTaps::matches(const std::string& prefix,
                             const std::map<std::string, std::string>& properties) const {
    std::string stem = prefix;
    if (const auto alias = aliases_.find(prefix); alias != aliases_.end()) {
        stem = alias->second;
    } else if (stem.ends_with(".desktop")) {
        stem.resize(stem.size() - 8);
    }
    if (stem.empty()) return false;
    const std::string id = valueOf(properties, "application.id");
    const std::string program = valueOf(properties, "application.process.binary");
    return (!id.empty() && (id.starts_with(prefix) || id.starts_with(stem))) ||
           program.starts_with(stem);
}

std::vector<std::uint32_t> PulseMeterTaps::streams(const std::string& prefix) {
    std::vector<std::uint32_t> found;
    for (const auto& input : client_.sinkInputs()) {
        if (matches(prefix, input.properties)) found.push_back(input.index);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> PulseMeterTaps::defaultOutput() {
    return client_.defaultSinkName();
}

std::unique_ptr<MeterTaps::Recording> PulseMeterTaps::record(
    const std::string& output, const std::optional<std::vector<std::uint32_t>>& streams) {
    if (!client_.isConnected()) {
        log_.error("Veldrin meter: couldn't record {} ({})", publicText(output),
                   publicText(client_.failure()));
        return nullptr;
    }
    auto recording = std::make_unique<PulseRecording>(client_);
    std::string why;
    bool started = true;
    pa_threaded_mainloop_lock(client_.loop());
    const std::string monitor = output + ".monitor";
    if (!streams) {
        started = recording->add(monitor, std::nullopt, why);
    } else {
        for (std::uint32_t input : *streams) {
            if (!(started = recording->add(monitor, input, why))) break;
        }
    }
    pa_threaded_mainloop_unlock(client_.loop());
    if (!started) {
        log_.error("Veldrin meter: couldn't record {} ({})", publicText(output), publicText(why));
        return nullptr;
    }
    return recording;
}

}  // namespace veldrin
