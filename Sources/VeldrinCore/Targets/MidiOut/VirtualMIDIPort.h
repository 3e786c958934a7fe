#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Midi/MIDIMessage.h"
#include "VeldrinCore/Platform/MidiSystem.h"

namespace veldrin {

class KeyValueStore;
class RandomSource;

// The app's own MIDI endpoints for other applications: a virtual source and a virtual
// destination, both "Veldrin", on a MIDI client "Veldrin Virtual" of their own. Other apps
// hear on the source what the MIDI out targets send and send back on the destination; channel
// messages arriving there go to the observers, SysEx to `onSysEx`. Made on first use and
// never torn down. The endpoints' ids are kept in the user defaults so other apps find the
// same endpoints after a restart.
class VirtualMIDIPort {
  public:
    static constexpr const char* kClientName = "Veldrin Virtual";
    static constexpr const char* kEndpointName = "Veldrin";
    static constexpr const char* kSourceIDKey = "VeldrinCore.virtualMIDI.sourceID";
    static constexpr const char* kDestinationIDKey = "VeldrinCore.virtualMIDI.destinationID";
    // Ids drawn for new endpoints lie in this range (always positive 32-bit numbers).
    static constexpr std::int64_t kFirstID = 0x10000000;
    static constexpr std::int64_t kLastID = 0x7FFFFFFF;
    // The most SysEx data bytes collected for one message; a longer message is dropped.
    static constexpr std::size_t kMaxSysExBytes = 8192;

    using Observer = std::function<void(const MIDIMessage&)>;

    // `midi` is a MIDI system instance of the port's own (it opens its own client there).
    VirtualMIDIPort(MidiSystem& midi, KeyValueStore& defaults, RandomSource& random);
    ~VirtualMIDIPort();
    VirtualMIDIPort(const VirtualMIDIPort&) = delete;
    VirtualMIDIPort& operator=(const VirtualMIDIPort&) = delete;

    // Makes the client and both endpoints unless a client was made before (even when an
    // endpoint failed then: the port stays unusable until the app restarts).
    void start();
    bool isReady() const { return isReady_; }

    // Each starts the port and then sends one message from the source; dropped while the port
    // is not ready. The channel is 0-based (its low 4 bits are used); numbers and values keep
    // their low 7 bits.
    void sendControlChange(std::uint8_t channel, std::uint8_t number, std::uint8_t value);
    // A note on with velocity 127, or a note off (0x80) with velocity 0.
    void sendNote(std::uint8_t channel, std::uint8_t number, bool on);

    // Hears every control change, note on and note off arriving on the destination, until
    // the connection is destroyed.
    [[nodiscard]] Connection observe(Observer observer);

    // Every whole SysEx message arriving on the destination: its data bytes, without F0/F7.
    std::function<void(const std::vector<std::uint8_t>&)> onSysEx;

    // The ids the endpoints were given; none until made.
    std::optional<std::int32_t> sourceID() const { return sourceID_; }
    std::optional<std::int32_t> destinationID() const { return destinationID_; }
    // The endpoints' references in the MIDI system; 0 until made.
    MidiObjectRef source() const { return source_; }
    MidiObjectRef destination() const { return destination_; }

  private:
    std::int32_t uniqueID(const std::string& role);
    void send(std::uint32_t word);
    void received(std::span<const std::uint32_t> words);
    void collectSysEx(std::uint8_t status, std::span<const std::uint8_t> bytes);
    void removeObserver(const Uuid& id);
    void deliver(const MIDIMessage& message);
    void deliverSysEx(const std::vector<std::uint8_t>& bytes);

    MidiSystem& midi_;
    KeyValueStore& defaults_;
    RandomSource& random_;
    Logger log_;
    bool hasClient_ = false;
    bool isReady_ = false;
    MidiObjectRef source_ = 0;
    MidiObjectRef destination_ = 0;
    std::optional<std::int32_t> sourceID_;
    std::optional<std::int32_t> destinationID_;
    std::map<Uuid, Observer> observers_;
    std::vector<std::uint8_t> sysEx_;
    // Set when a message outgrew the bound: its remaining chunks are dropped until a new
    // message starts.
    bool isDroppingSysEx_ = false;
    ConnectionMaker connections_;
};

}  // namespace veldrin
