#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Platform/MidiSystem.h"

namespace veldrin::alsa {

// Pure conversions between ALSA sequencer events and the MIDI system's packet words. They
// work on the fields of an event they need rather than ALSA's own struct, so they build and
// are tested without ALSA (and under the sanitizers); the adapter copies those fields.

// The kinds of sequencer event the adapter handles; `other` for the rest.
enum class SequencerEventType {
    noteOn,
    noteOff,
    keyPressure,
    controller,
    programChange,
    channelPressure,
    pitchBend,
    clientStart,
    clientExit,
    clientChange,
    portStart,
    portExit,
    portChange,
    other,
};

// The fields of a sequencer event the conversions read and write.
struct SequencerEvent {
    SequencerEventType type = SequencerEventType::other;
    std::uint8_t channel = 0;   // 0–15
    std::uint8_t note = 0;      // note and key-pressure events
    std::uint8_t velocity = 0;  // note events; the pressure of key pressure
    unsigned int param = 0;     // a controller's number
    int value = 0;  // a controller's value, a program, a pressure, a bend (-8192…8191)

    bool operator==(const SequencerEvent&) const = default;
};

// A sequencer port's client and port.
struct SequencerAddress {
    unsigned char client = 0;
    unsigned char port = 0;
};

// The reference of a sequencer port (never 0).
MidiObjectRef endpointRef(int client, int port);
// The client and port of a reference made by endpointRef.
SequencerAddress addressOf(MidiObjectRef ref);
// The reference of a client as a device.
MidiObjectRef clientRef(int client);

// The channel voice word of a note, controller, program, pressure or pitch-bend event; a
// note-on with velocity 0 is a note-off. Other events give nothing.
std::optional<std::uint32_t> wordFromEvent(const SequencerEvent& event);

// The event for a channel voice word.
std::optional<SequencerEvent> eventFromWord(std::uint32_t word);

// What one send becomes: channel events and whole SysEx messages (F0 … F7), in order.
using OutgoingMessage = std::variant<SequencerEvent, std::vector<std::uint8_t>>;
std::vector<OutgoingMessage> outgoingMessages(std::span<const std::uint32_t> words);

// The change notification of an announcement: client or port start (added), exit (removed)
// and change (setup changed). Subscriptions, which every scan causes, give nothing.
std::optional<MidiNotification> notificationFromEvent(const SequencerEvent& event);

// A unit's stable identity from its USB attributes: vendor and product ids with the serial
// number when the unit has one, else its USB port path (bus and ports); nothing without
// either.
std::optional<std::int32_t> uniqueIDFromUsb(const std::string& vendorProduct,
                                            const std::optional<std::string>& serial,
                                            const std::optional<std::string>& usbPath);

}  // namespace veldrin::alsa
