#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

#include <algorithm>

namespace veldrin {

std::optional<MIDIMessage> decodeChannelVoiceWord(std::uint32_t word) {
    const auto status = static_cast<std::uint8_t>((word >> 20) & 0x0F);
    MIDIMessage message;
    message.channel = static_cast<std::uint8_t>((word >> 16) & 0x0F);
    message.number = static_cast<std::uint8_t>((word >> 8) & 0x7F);
    message.value = static_cast<std::uint8_t>(word & 0x7F);
    switch (status) {
        case 0x8:
            message.kind = MIDIMessage::Kind::noteOff;
            break;
        case 0x9:
            message.kind =
                message.value == 0 ? MIDIMessage::Kind::noteOff : MIDIMessage::Kind::noteOn;
            break;
        case 0xB:
            message.kind = MIDIMessage::Kind::controlChange;
            break;
        case 0xC:
            message.kind = MIDIMessage::Kind::programChange;
            message.value = 0;
            break;
        default:
            return std::nullopt;  // pressure, pitch bend, and no status below 0x8
    }
    return message;
}

SysExChunk decodeSysExWords(std::uint32_t first, std::uint32_t second) {
    SysExChunk chunk;
    chunk.status = static_cast<std::uint8_t>((first >> 20) & 0x0F);
    const auto declared = static_cast<std::uint8_t>((first >> 16) & 0x0F);
    chunk.count = std::min<std::uint8_t>(declared, kSysExBytesPerPacket);
    const std::array<std::uint8_t, 6> all{
        static_cast<std::uint8_t>((first >> 8) & 0x7F),
        static_cast<std::uint8_t>(first & 0x7F),
        static_cast<std::uint8_t>((second >> 24) & 0x7F),
        static_cast<std::uint8_t>((second >> 16) & 0x7F),
        static_cast<std::uint8_t>((second >> 8) & 0x7F),
        static_cast<std::uint8_t>(second & 0x7F),
    };
    std::copy_n(all.begin(), chunk.count, chunk.bytes.begin());
    return chunk;
}

std::uint32_t channelVoiceWord(std::uint8_t statusNibble, std::uint8_t channel, std::uint8_t number,
                               std::uint8_t value) {
    return 0x20000000u  // type 2, group 0
           | (static_cast<std::uint32_t>(statusNibble & 0x0F) << 20) |
           (static_cast<std::uint32_t>(channel & 0x0F) << 16) |
           (static_cast<std::uint32_t>(number & 0x7F) << 8) |
           static_cast<std::uint32_t>(value & 0x7F);
}

std::uint32_t controlChangeWord(std::uint8_t channel, std::uint8_t number, std::uint8_t value) {
    return channelVoiceWord(0xB, channel, number, value);
}

std::uint32_t noteOnWord(std::uint8_t channel, std::uint8_t number, std::uint8_t velocity) {
    return channelVoiceWord(0x9, channel, number, velocity);
}

std::uint32_t channelMessageWord(const MIDIMessage& message) {
    const auto nibble = static_cast<std::uint8_t>(MIDIMessage::statusByte(message.kind) >> 4);
    const std::uint8_t value = message.kind == MIDIMessage::Kind::programChange ? 0 : message.value;
    return channelVoiceWord(nibble, message.channel, message.number, value);
}

std::vector<std::uint32_t> sysExPackets(std::span<const std::uint8_t> body) {
    const std::size_t chunkCount =
        body.empty() ? 1 : (body.size() + kSysExBytesPerPacket - 1) / kSysExBytesPerPacket;
    std::vector<std::uint32_t> words;
    words.reserve(chunkCount * 2);
    for (std::size_t chunk = 0; chunk < chunkCount; ++chunk) {
        std::uint32_t status = SysExChunk::continued;
        if (chunkCount == 1) {
            status = SysExChunk::complete;
        } else if (chunk == 0) {
            status = SysExChunk::start;
        } else if (chunk + 1 == chunkCount) {
            status = SysExChunk::end;
        }
        const std::size_t offset = chunk * kSysExBytesPerPacket;
        const std::size_t count = std::min(kSysExBytesPerPacket, body.size() - offset);
        std::array<std::uint32_t, 6> bytes{};
        for (std::size_t i = 0; i < count; ++i) bytes[i] = body[offset + i] & 0x7Fu;
        // Word 1: type 3, group 0, status, byte count, bytes 1-2; word 2: bytes 3-6.
        words.push_back(0x30000000u | (status << 20) | (static_cast<std::uint32_t>(count) << 16) |
                        (bytes[0] << 8) | bytes[1]);
        words.push_back((bytes[2] << 24) | (bytes[3] << 16) | (bytes[4] << 8) | bytes[5]);
    }
    return words;
}

}  // namespace veldrin
