#include "VeldrinCore/Midi/MIDIDeviceLink.h"

#include <algorithm>
#include <array>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin {

namespace {

const Logger& deviceLinkLogger() {
    static const Logger logger("VeldrinCore", "midi");
    return logger;
}

constexpr std::uint8_t kFramingSysExStart = 0xF0;
constexpr std::uint8_t kFramingSysExEnd = 0xF7;

}  // namespace

void MIDIDeviceLink::setState(MIDIConnectionState state) {
    if (state == state_) return;
    state_ = std::move(state);
    if (onConnectionChange) onConnectionChange(state_);
}

bool MIDIDeviceLink::hasSource(MidiObjectRef source) const {
    return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
}

void MIDIDeviceLink::receive(const MIDIInput& input) {
    if (const auto* message = std::get_if<MIDIMessage>(&input)) {
        receiveMessage(*message);
    } else if (const auto* chunk = std::get_if<SysExChunk>(&input)) {
        receiveSysExChunk(*chunk);
    }
}

void MIDIDeviceLink::receiveMessage(const MIDIMessage& message) {
    if (hub_ && hub_->isLogging()) {
        std::array<std::uint8_t, 3> bytes{};
        const std::size_t count = message.midiBytes(bytes);
        hub_->log(*this, "in ", std::span<const std::uint8_t>(bytes.data(), count));
    }
    if (onMessage) onMessage(message);
    if (hub_ && hub_->tap) hub_->tap(*this, message);
}

void MIDIDeviceLink::receiveSysExChunk(const SysExChunk& chunk) {
    const bool begins = chunk.status == SysExChunk::complete || chunk.status == SysExChunk::start;
    const bool ends = chunk.status == SysExChunk::complete || chunk.status == SysExChunk::end;
    if (begins) {
        sysExBuffer_.clear();
        discardingSysEx_ = false;
    }
    if (!discardingSysEx_) {
        if (sysExBuffer_.size() + chunk.count > kMaxSysExBytes) {
            // A message that passes the bound is dropped whole: its remainder alone would
            // reach the owner as if it were a message of its own.
            deviceLinkLogger().notice("Dropped a SysEx message longer than {} bytes from {}",
                                      kMaxSysExBytes, publicText(label_));
            sysExBuffer_.clear();
            sysExBuffer_.shrink_to_fit();
            discardingSysEx_ = true;
        } else {
            const auto data = chunk.data();
            sysExBuffer_.insert(sysExBuffer_.end(), data.begin(), data.end());
        }
    }
    if (!ends) return;
    if (discardingSysEx_) {
        discardingSysEx_ = false;
        return;
    }
    const std::vector<std::uint8_t> message = std::move(sysExBuffer_);
    sysExBuffer_.clear();
    if (hub_ && hub_->isLogging()) {
        std::vector<std::uint8_t> framed;
        framed.reserve(message.size() + 2);
        framed.push_back(kFramingSysExStart);
        framed.insert(framed.end(), message.begin(), message.end());
        framed.push_back(kFramingSysExEnd);
        hub_->log(*this, "in ", framed);
    }
    if (onSysEx) onSysEx(message);
}

void MIDIDeviceLink::sendControlChange(std::uint8_t channel, std::uint8_t number,
                                       std::uint8_t value) {
    sendChannelWord(controlChangeWord(channel, number, value));
}

void MIDIDeviceLink::sendNoteOn(std::uint8_t channel, std::uint8_t number, std::uint8_t velocity) {
    sendChannelWord(noteOnWord(channel, number, velocity));
}

void MIDIDeviceLink::sendChannelWord(std::uint32_t word) {
    if (!destination_ || !hub_ || !hub_->canSend()) return;
    if (hub_->isLogging()) {
        // A channel voice word holds the MIDI 1.0 bytes in its low three bytes.
        const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>(word >> 16),
                                                static_cast<std::uint8_t>(word >> 8),
                                                static_cast<std::uint8_t>(word)};
        hub_->log(*this, "out", bytes);
    }
    const std::array<std::uint32_t, 1> words{word};
    hub_->sendWords(*destination_, words);
}

void MIDIDeviceLink::sendSysEx(std::span<const std::uint8_t> body) {
    if (!destination_ || !hub_ || !hub_->canSend()) return;
    if (hub_->isLogging()) {
        std::vector<std::uint8_t> framed;
        framed.reserve(body.size() + 2);
        framed.push_back(kFramingSysExStart);
        framed.insert(framed.end(), body.begin(), body.end());  // logged as passed, not masked
        framed.push_back(kFramingSysExEnd);
        hub_->log(*this, "out", framed);
    }
    const std::vector<std::uint32_t> words = sysExPackets(body);
    hub_->sendWords(*destination_, words);
}

}  // namespace veldrin
