#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"

#include <array>

#include "VeldrinCore/Midi/MIDILogFormat.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/RandomSource.h"

namespace veldrin {

VirtualMIDIPort::VirtualMIDIPort(MidiSystem& midi, KeyValueStore& defaults, RandomSource& random)
    : midi_(midi), defaults_(defaults), random_(random), log_("VeldrinCore", "mackie") {}

VirtualMIDIPort::~VirtualMIDIPort() = default;

void VirtualMIDIPort::start() {
    if (hasClient_) return;
    if (midi_.createClient(kClientName, [](MidiNotification) {})) return;
    hasClient_ = true;
    const auto source = midi_.createVirtualSource(kEndpointName);
    if (!source) return;
    source_ = *source;
    const auto destination = midi_.createVirtualDestination(
        kEndpointName,
        [this](MidiObjectRef, std::span<const std::uint32_t> words) { received(words); });
    if (!destination) return;
    destination_ = *destination;
    sourceID_ = uniqueID("source");
    destinationID_ = uniqueID("destination");
    isReady_ = true;
}

// The stored id of one endpoint, or a new one drawn and stored. A stored value outside the
// id range (not written by this port) is replaced.
std::int32_t VirtualMIDIPort::uniqueID(const std::string& role) {
    const std::string key = "VeldrinCore.virtualMIDI." + role + "ID";
    if (const auto stored = defaults_.integerValue(key);
        stored && *stored >= kFirstID && *stored <= kLastID) {
        return static_cast<std::int32_t>(*stored);
    }
    const Uuid drawnUuid = random_.uuid();
    const auto& bytes = drawnUuid.bytes();
    std::uint32_t drawn = 0;
    for (std::size_t i = 12; i < 16; ++i) drawn = (drawn << 8) | bytes[i];
    const std::int64_t id = kFirstID + static_cast<std::int64_t>(drawn % (kLastID - kFirstID + 1));
    defaults_.setInteger(key, id);
    return static_cast<std::int32_t>(id);
}

void VirtualMIDIPort::sendControlChange(std::uint8_t channel, std::uint8_t number,
                                        std::uint8_t value) {
    send(controlChangeWord(channel, number, value));
}

void VirtualMIDIPort::sendNote(std::uint8_t channel, std::uint8_t number, bool on) {
    // A note off is sent as status 0x80 with velocity 0, not as a note on with velocity 0.
    send(on ? noteOnWord(channel, number, 127) : channelVoiceWord(0x8, channel, number, 0));
}

void VirtualMIDIPort::send(std::uint32_t word) {
    start();
    if (!isReady_) return;
    const std::array<std::uint32_t, 1> words{word};
    midi_.sendFromVirtualSource(source_, words);
}

Connection VirtualMIDIPort::observe(Observer observer) {
    const Uuid id = random_.uuid();
    observers_.emplace(id, std::move(observer));
    return connections_.make([this, id] { removeObserver(id); });
}

void VirtualMIDIPort::removeObserver(const Uuid& id) {
    observers_.erase(id);
}

void VirtualMIDIPort::received(std::span<const std::uint32_t> words) {
    decodeUniversalPacket(words, [this](const MIDIInput& input) {
        if (const auto* message = std::get_if<MIDIMessage>(&input)) {
            // Program changes are not among the messages the port hands on.
            if (message->kind != MIDIMessage::Kind::programChange) deliver(*message);
        } else {
            const auto& chunk = std::get<SysExChunk>(input);
            collectSysEx(chunk.status, chunk.data());
        }
    });
}

// Chunks of one message: complete (0), or start (1), continue (2)…, end (3). A message that
// outgrows the bound is dropped entirely: nothing of it is delivered, not even its tail.
void VirtualMIDIPort::collectSysEx(std::uint8_t status, std::span<const std::uint8_t> bytes) {
    const bool starts = status == SysExChunk::complete || status == SysExChunk::start;
    const bool ends = status == SysExChunk::complete || status == SysExChunk::end;
    if (starts) {
        sysEx_.clear();
        isDroppingSysEx_ = false;
    }
    if (!isDroppingSysEx_) {
        if (sysEx_.size() + bytes.size() > kMaxSysExBytes) {
            sysEx_.clear();
            sysEx_.shrink_to_fit();
            isDroppingSysEx_ = true;
        } else {
            sysEx_.insert(sysEx_.end(), bytes.begin(), bytes.end());
        }
    }
    if (!ends) return;
    if (isDroppingSysEx_) {
        isDroppingSysEx_ = false;
        return;
    }
    std::vector<std::uint8_t> message;
    message.swap(sysEx_);
    deliverSysEx(message);
}

void VirtualMIDIPort::deliver(const MIDIMessage& message) {
    // A copy, so an observer may add or remove observers while it runs.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers) {
        if (observers_.contains(id)) observer(message);
    }
}

void VirtualMIDIPort::deliverSysEx(const std::vector<std::uint8_t>& bytes) {
    log_.debug("virtual port SysEx: {}", publicText(hexBytes(bytes)));
    if (onSysEx) onSysEx(bytes);
}

}  // namespace veldrin
