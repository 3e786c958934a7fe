#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Platform/MidiSystem.h"

namespace veldrin::alsa {

// Pure conversions between ALSA sequencer events and the MIDI system's packet words.

// The reference of a sequencer port (never 0).
MidiObjectRef endpointRef(int client, int port);
// The client and port of a reference made by endpointRef.
snd_seq_addr_t addressOf(MidiObjectRef ref);
// The reference of a client as a device.
MidiObjectRef clientRef(int client);

// The channel voice word of a note, controller, program, pressure or pitch-bend event; a
// note-on with velocity 0 is a note-off. Other events give nothing.
std::optional<std::uint32_t> wordFromEvent(const snd_seq_event_t& event);

// The event for a channel voice word (without source, destination or timing).
std::optional<snd_seq_event_t> eventFromWord(std::uint32_t word);

// What one send becomes: channel events and whole SysEx messages (F0 … F7), in order.
using OutgoingMessage = std::variant<snd_seq_event_t, std::vector<std::uint8_t>>;
std::vector<OutgoingMessage> outgoingMessages(std::span<const std::uint32_t> words);

// The change notification of an announcement: client or port start (added), exit (removed)
// and change (setup changed). Subscriptions, which every scan causes, give nothing.
std::optional<MidiNotification> notificationFromEvent(const snd_seq_event_t& event);

// A unit's stable identity from its USB attributes: vendor and product ids with the serial
// number when the unit has one, else its USB port path (bus and ports); nothing without
// either.
std::optional<std::int32_t> uniqueIDFromUsb(const std::string& vendorProduct,
                                            const std::optional<std::string>& serial,
                                            const std::optional<std::string>& usbPath);

}  // namespace veldrin::alsa
