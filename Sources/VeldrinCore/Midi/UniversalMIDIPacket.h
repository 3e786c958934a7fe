#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "VeldrinCore/Midi/MIDIMessage.h"

namespace veldrin {

// The Universal MIDI Packet words of the MIDI 1.0 protocol that the MIDI system carries:
// one-word channel voice packets (type 2) and two-word SysEx7 packets (type 3).

// One SysEx7 packet's payload: up to six data bytes and where they stand in their message.
struct SysExChunk {
    enum Status : std::uint8_t { complete = 0, start = 1, continued = 2, end = 3 };

    std::uint8_t status = complete;  // other values are passed on as read
    std::uint8_t count = 0;          // 0-6
    std::array<std::uint8_t, 6> bytes{};

    std::span<const std::uint8_t> data() const { return {bytes.data(), count}; }
    bool operator==(const SysExChunk&) const = default;
};

// One decoded item: a channel message or a SysEx chunk.
using MIDIInput = std::variant<MIDIMessage, SysExChunk>;

// The most words one packet holds; longer word counts are read as this many.
inline constexpr std::size_t kMaxPacketWords = 64;
// The most body bytes one SysEx7 packet carries.
inline constexpr std::size_t kSysExBytesPerPacket = 6;

// Words a packet of the message type in the top nibble of `firstWord` takes.
constexpr std::size_t universalPacketSize(std::uint32_t firstWord) {
    switch (firstWord >> 28) {
        case 0x0:
        case 0x1:
        case 0x2:
        case 0x6:
        case 0x7:
            return 1;
        case 0x3:
        case 0x4:
        case 0x8:
        case 0x9:
        case 0xA:
            return 2;
        case 0xB:
        case 0xC:
            return 3;
        default:
            return 4;  // 0x5, 0xD, 0xE, 0xF
    }
}

// The message of a type-2 word, or nothing for kinds the controllers do not use (pressure,
// pitch bend). A note-on with velocity 0 is a note-off.
std::optional<MIDIMessage> decodeChannelVoiceWord(std::uint32_t word);

// The chunk of a type-3 packet's two words.
SysExChunk decodeSysExWords(std::uint32_t first, std::uint32_t second);

// Calls `onInput(const MIDIInput&)` for each item of one packet's words, in order. Reads at
// most kMaxPacketWords words, allocates nothing, and skips packets of other types by their
// size; a SysEx7 packet cut off at the end yields nothing. The group nibble is ignored.
template <typename OnInput>
void decodeUniversalPacket(std::span<const std::uint32_t> words, OnInput&& onInput) {
    const std::size_t count = words.size() < kMaxPacketWords ? words.size() : kMaxPacketWords;
    std::size_t index = 0;
    while (index < count) {
        const std::uint32_t word = words[index];
        const std::uint32_t type = word >> 28;
        if (type == 0x2) {
            if (auto message = decodeChannelVoiceWord(word)) onInput(MIDIInput{*message});
        } else if (type == 0x3 && index + 1 < count) {
            onInput(MIDIInput{decodeSysExWords(word, words[index + 1])});
        }
        index += universalPacketSize(word);
    }
}

// One channel voice word (type 2, group 0): status nibble, channel, 7-bit number and value.
std::uint32_t channelVoiceWord(std::uint8_t statusNibble, std::uint8_t channel, std::uint8_t number,
                               std::uint8_t value);
std::uint32_t controlChangeWord(std::uint8_t channel, std::uint8_t number, std::uint8_t value);
std::uint32_t noteOnWord(std::uint8_t channel, std::uint8_t number, std::uint8_t velocity);
// The word of any channel message (a program change carries its program in `number`).
std::uint32_t channelMessageWord(const MIDIMessage& message);

// The SysEx7 packets of a message body (without F0 and F7): six bytes a packet, statuses
// complete, or start, continue..., end; an empty body gives one empty complete packet. Body
// bytes are masked to 7 bits.
std::vector<std::uint32_t> sysExPackets(std::span<const std::uint8_t> body);

}  // namespace veldrin
