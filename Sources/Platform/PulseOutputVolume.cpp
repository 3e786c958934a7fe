#include "Platform/PulseOutputVolume.h"

#include <utility>

#include "Platform/PulseAudioClient.h"

namespace veldrin {

PulseOutputVolume::PulseOutputVolume(PulseAudioClient& client) : client_(client) {
    defaultChanged_ =
        client_.defaultSinkChanged.connect([this](const std::string&) { defaultOutputChanged(); });
    sinkChanged_ =
        client_.sinkChanged.connect([this](const std::string& name) { outputChanged(name); });
}

// Every sink has a volume (in software when the hardware has none) and a mute.
std::optional<OutputVolume::Device> PulseOutputVolume::defaultOutput() {
    const auto name = client_.defaultSinkName();
    if (!name) return std::nullopt;
    const auto sink = client_.sink(*name);
    if (!sink) return std::nullopt;
    Device device{sink->name, std::nullopt, true, true};
    if (!sink->description.empty()) device.name = sink->description;
    return device;
}

void PulseOutputVolume::write(const std::string& device, std::optional<bool> mute,
                              std::optional<double> volume, std::function<void(int)> done) {
    client_.writeSink(device, mute, volume, std::move(done));
}

void PulseOutputVolume::read(const std::string& device,
                             std::function<void(std::optional<State>)> done) {
    client_.readSink(device, [done = std::move(done)](std::optional<PulseAudioClient::Sink> sink) {
        if (!sink) return done(std::nullopt);
        done(State{sink->name, sink->volume, sink->muted});
    });
}

}  // namespace veldrin
