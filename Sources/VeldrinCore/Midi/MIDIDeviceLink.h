#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VeldrinCore/Midi/MIDIConnectionState.h"
#include "VeldrinCore/Midi/MIDIMessage.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"
#include "VeldrinCore/Platform/MidiSystem.h"

namespace veldrin {

class MidiEngine;

// One controller connection inside the MIDI engine: a label, a rule that says which
// endpoint names belong to it, the sources and destination the engine bound to it, and the
// callbacks through which its owner hears messages, SysEx and connection changes. Made only
// by `MidiEngine::link`; the engine's scans bind it, it never looks for endpoints itself.
class MIDIDeviceLink {
  public:
    using NameRule = std::function<bool(const std::string& displayName)>;

    // The most bytes one received SysEx message may have; a longer one is dropped whole.
    static constexpr std::size_t kMaxSysExBytes = 4096;

    // Set by the owner. Called on the main thread, in the order log, owner, engine tap.
    std::function<void(const MIDIMessage&)> onMessage;
    // A complete SysEx message without its F0 and F7.
    std::function<void(std::span<const std::uint8_t>)> onSysEx;
    std::function<void(const MIDIConnectionState&)> onConnectionChange;
    // The device identity the owner wants (typically remembered); read at every scan.
    std::optional<std::int32_t> preferredDevice;

    const std::string& label() const { return label_; }
    const MIDIConnectionState& state() const { return state_; }
    // The device identity bound at the last scan; absent while unbound.
    std::optional<std::int32_t> device() const { return device_; }
    bool matches(const std::string& displayName) const { return matches_(displayName); }

    // Senders: nothing is sent (or logged) while the link has no destination or the engine
    // no output port. Channel, numbers and values are limited to their bit widths.
    void sendControlChange(std::uint8_t channel, std::uint8_t number, std::uint8_t value);
    void sendNoteOn(std::uint8_t channel, std::uint8_t number, std::uint8_t velocity);
    void sendSysEx(std::span<const std::uint8_t> body);

    // For the engine: one decoded item from one of the link's sources.
    void receive(const MIDIInput& input);
    // For the engine: stores a new state and reports it when it differs.
    void setState(MIDIConnectionState state);

    MIDIDeviceLink(const MIDIDeviceLink&) = delete;
    MIDIDeviceLink& operator=(const MIDIDeviceLink&) = delete;

  private:
    friend class MidiEngine;
    MIDIDeviceLink(MidiEngine& hub, std::string label, NameRule matches)
        : label_(std::move(label)), matches_(std::move(matches)), hub_(&hub) {}

    void receiveMessage(const MIDIMessage& message);
    void receiveSysExChunk(const SysExChunk& chunk);
    void sendChannelWord(std::uint32_t word);
    bool hasSource(MidiObjectRef source) const;

    std::string label_;
    NameRule matches_;
    MidiEngine* hub_;  // cleared when the engine goes away
    MIDIConnectionState state_;
    std::vector<MidiObjectRef> sources_;
    std::optional<MidiObjectRef> destination_;
    std::optional<std::int32_t> device_;
    std::vector<std::uint8_t> sysExBuffer_;
    bool discardingSysEx_ = false;  // the message being gathered passed the bound
};

}  // namespace veldrin
