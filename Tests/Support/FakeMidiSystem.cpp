#include "Support/FakeMidiSystem.h"

#include <algorithm>
#include <stdexcept>

#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::test {

MidiObjectRef FakeMidiSystem::addDevice(const std::string& name,
                                        std::optional<std::int32_t> uniqueID, bool hasSource,
                                        bool hasDestination, const std::string& portName) {
    MidiDevice device;
    device.ref = nextRef_++;
    device.name = name;
    device.uniqueID = uniqueID;
    device.offline = false;
    device.driverOwner = "snd-usb-audio";
    devices_.push_back(device);
    addEntity(device.ref, portName.empty() ? name : portName, hasSource, hasDestination);
    return device.ref;
}

MidiObjectRef FakeMidiSystem::addEntity(MidiObjectRef deviceRef, const std::string& portName,
                                        bool hasSource, bool hasDestination) {
    const MidiObjectRef entity = nextRef_++;
    device(deviceRef).entities.push_back(entity);
    if (hasSource) ports_.push_back({MidiEndpoint{nextRef_++, portName, entity, deviceRef}, true});
    if (hasDestination) {
        ports_.push_back({MidiEndpoint{nextRef_++, portName, entity, deviceRef}, false});
    }
    return entity;
}

MidiObjectRef FakeMidiSystem::addVirtualSource(const std::optional<std::string>& name) {
    ports_.push_back({MidiEndpoint{nextRef_++, name, std::nullopt, std::nullopt}, true});
    return ports_.back().endpoint.ref;
}

MidiObjectRef FakeMidiSystem::addVirtualDestination(const std::optional<std::string>& name) {
    ports_.push_back({MidiEndpoint{nextRef_++, name, std::nullopt, std::nullopt}, false});
    return ports_.back().endpoint.ref;
}

MidiDevice& FakeMidiSystem::device(MidiObjectRef ref) {
    for (auto& device : devices_) {
        if (device.ref == ref) return device;
    }
    throw std::out_of_range("no such fake MIDI device");
}

void FakeMidiSystem::unplug(MidiObjectRef device) {
    unplugged_.insert(device);
    for (const auto& port : ports_) {
        if (port.endpoint.device == device) connected_.erase(port.endpoint.ref);
    }
}

void FakeMidiSystem::plug(MidiObjectRef device) {
    unplugged_.erase(device);
}

void FakeMidiSystem::notify(MidiNotification notification) {
    if (clientExists_ && onNotification_) onNotification_(notification);
}

bool FakeMidiSystem::isPlugged(const MidiEndpoint& endpoint) const {
    return !endpoint.device || !unplugged_.contains(*endpoint.device);
}

std::vector<MidiEndpoint> FakeMidiSystem::listed(bool sources) const {
    std::vector<MidiEndpoint> endpoints;
    for (const auto& port : ports_) {
        if (port.isSource == sources && isPlugged(port.endpoint))
            endpoints.push_back(port.endpoint);
    }
    return endpoints;
}

std::vector<MidiEndpoint> FakeMidiSystem::sources() const {
    return listed(true);
}
std::vector<MidiEndpoint> FakeMidiSystem::destinations() const {
    return listed(false);
}

std::vector<MidiDevice> FakeMidiSystem::devices() const {
    std::vector<MidiDevice> plugged;
    for (const auto& device : devices_) {
        if (!unplugged_.contains(device.ref)) plugged.push_back(device);
    }
    return plugged;
}

MidiObjectRef FakeMidiSystem::sourceOf(MidiObjectRef device) const {
    for (const auto& port : ports_) {
        if (port.isSource && port.endpoint.device == device) return port.endpoint.ref;
    }
    throw std::out_of_range("the fake MIDI device has no source");
}

MidiObjectRef FakeMidiSystem::destinationOf(MidiObjectRef device) const {
    for (const auto& port : ports_) {
        if (!port.isSource && port.endpoint.device == device) return port.endpoint.ref;
    }
    throw std::out_of_range("the fake MIDI device has no destination");
}

MidiObjectRef FakeMidiSystem::sourceNamed(const std::string& name) const {
    for (const auto& port : ports_) {
        if (port.isSource && port.endpoint.displayName == name) return port.endpoint.ref;
    }
    throw std::out_of_range("no fake MIDI source of that name");
}

void FakeMidiSystem::injectWords(MidiObjectRef source, std::span<const std::uint32_t> words) {
    if (clientExists_ && onInput_ && connected_.contains(source)) onInput_(source, words);
}

void FakeMidiSystem::inject(MidiObjectRef source, const MIDIMessage& message) {
    const std::uint32_t word = channelMessageWord(message);
    injectWords(source, std::span<const std::uint32_t>(&word, 1));
}

void FakeMidiSystem::injectSysEx(MidiObjectRef source, std::span<const std::uint8_t> body) {
    // Delivered as the system does: packets of at most kMaxPacketWords words.
    const auto words = sysExPackets(body);
    const std::span<const std::uint32_t> all(words);
    for (std::size_t offset = 0; offset < all.size(); offset += kMaxPacketWords) {
        injectWords(source, all.subspan(offset, std::min(kMaxPacketWords, all.size() - offset)));
    }
}

void FakeMidiSystem::failOperation(const std::string& operation, MidiSystemError error) {
    failures_[operation] = std::move(error);
}

std::optional<MidiSystemError> FakeMidiSystem::failure(const std::string& operation) const {
    const auto found = failures_.find(operation);
    if (found == failures_.end()) return std::nullopt;
    return found->second;
}

std::optional<MidiSystemError> FakeMidiSystem::createClient(const std::string&,
                                                            NotificationHandler onNotification) {
    ++createClientCalls_;
    if (auto error = failure("createClient")) return error;
    clientExists_ = true;
    onNotification_ = std::move(onNotification);
    return std::nullopt;
}

std::optional<MidiSystemError> FakeMidiSystem::createInputPort(const std::string&,
                                                               InputHandler onInput) {
    if (auto error = failure("createInputPort")) return error;
    onInput_ = std::move(onInput);
    return std::nullopt;
}

std::optional<MidiSystemError> FakeMidiSystem::createOutputPort(const std::string&) {
    return failure("createOutputPort");
}

void FakeMidiSystem::disposeClient() {
    clientExists_ = false;
    onNotification_ = nullptr;
    onInput_ = nullptr;
    connected_.clear();
    virtualDestinations_.clear();
    virtualSources_.clear();
}

bool FakeMidiSystem::connectSource(MidiObjectRef source) {
    if (failingSources_.contains(source)) return false;
    connected_.insert(source);
    return true;
}

void FakeMidiSystem::disconnectSource(MidiObjectRef source) {
    connected_.erase(source);
}

void FakeMidiSystem::send(MidiObjectRef destination, std::span<const std::uint32_t> words) {
    sent_.push_back(Sent{destination, {words.begin(), words.end()}});
    if (onSend) onSend(destination, words);
}

std::optional<MidiObjectRef> FakeMidiSystem::createVirtualSource(const std::string&) {
    if (!clientExists_ || failure("createVirtualSource")) return std::nullopt;
    const MidiObjectRef ref = nextRef_++;
    virtualSources_.insert(ref);
    return ref;
}

std::optional<MidiObjectRef> FakeMidiSystem::createVirtualDestination(const std::string&,
                                                                      InputHandler onInput) {
    if (!clientExists_) return std::nullopt;
    const MidiObjectRef ref = nextRef_++;
    virtualDestinations_[ref] = std::move(onInput);
    return ref;
}

void FakeMidiSystem::sendFromVirtualSource(MidiObjectRef source,
                                           std::span<const std::uint32_t> words) {
    if (virtualSources_.contains(source)) {
        virtualSent_.push_back(Sent{source, {words.begin(), words.end()}});
    }
}

void FakeMidiSystem::disposeVirtualEndpoint(MidiObjectRef endpoint) {
    virtualSources_.erase(endpoint);
    virtualDestinations_.erase(endpoint);
}

void FakeMidiSystem::injectToVirtualDestination(MidiObjectRef destination,
                                                std::span<const std::uint32_t> words) {
    const auto found = virtualDestinations_.find(destination);
    if (found != virtualDestinations_.end() && found->second) found->second(destination, words);
}

}  // namespace veldrin::test
