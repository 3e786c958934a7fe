#include "Platform/PulseAudioOutputs.h"

#include "Platform/PulseAudioClient.h"

namespace veldrin {

namespace {

std::string valueOf(const std::map<std::string, std::string>& properties, const char* key) {
    const auto found = properties.find(key);
    return found == properties.end() ? std::string() : found->second;
}

std::string displayName(const PulseAudioClient::Sink& sink) {
    return sink.description.empty() ? sink.name : sink.description;
}

}  // namespace

// PulseAudio gives null sinks the class "abstract" and combinations, loopbacks and remaps the
// class "filter"; PipeWire marks its virtual nodes. A sink without a class counts as real only
// when the server calls it hardware.
bool PulseAudioOutputs::isVirtual(const std::map<std::string, std::string>& properties,
                                  bool isHardware) {
    if (valueOf(properties, "node.virtual") == "true") return true;
    const std::string deviceClass = valueOf(properties, "device.class");
    if (deviceClass == "abstract" || deviceClass == "filter") return true;
    if (deviceClass.empty()) return !isHardware;
    return false;
}

std::vector<AudioOutputs::Output> PulseAudioOutputs::outputs(bool includingVirtual) const {
    std::vector<Output> outputs;
    for (const auto& sink : client_.sinks()) {
        if (sink.name.empty()) continue;
        if (!includingVirtual && isVirtual(sink.properties, sink.isHardware)) continue;
        outputs.push_back({sink.name, displayName(sink)});
    }
    return outputs;
}

std::optional<std::string> PulseAudioOutputs::currentOutputUID() const {
    return client_.defaultSinkName();
}

std::optional<std::string> PulseAudioOutputs::setOutput(const std::string& uid) {
    const auto sink = client_.sink(uid);
    if (!sink) return std::nullopt;
    if (!client_.setDefaultSink(uid)) return std::nullopt;
    return displayName(*sink);
}

}  // namespace veldrin
