#include "VeldrinCore/Targets/Mackie/MackiePackets.h"

#include <array>

#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin {
namespace mackiePackets {

std::vector<std::uint8_t> bytes(std::span<const std::uint32_t> words) {
    std::vector<std::uint8_t> out;
    out.reserve(words.size() * 4);
    std::size_t index = 0;
    while (index < words.size()) {
        const std::uint32_t word = words[index];
        const std::uint32_t type = word >> 28;
        if (type == 0x2) {
            auto status = static_cast<std::uint8_t>((word >> 16) & 0xFF);
            const auto first = static_cast<std::uint8_t>((word >> 8) & 0x7F);
            const auto second = static_cast<std::uint8_t>(word & 0x7F);
            if ((status & 0xF0) == 0x80 && second == 0) status = 0x90 | (status & 0x0F);
            out.push_back(status);
            out.push_back(first);
            if ((status & 0xE0) != 0xC0) out.push_back(second);
        } else if (type == 0x3 && index + 1 < words.size()) {
            const SysExChunk chunk = decodeSysExWords(word, words[index + 1]);
            if (chunk.status == SysExChunk::complete || chunk.status == SysExChunk::start) {
                out.push_back(0xF0);
            }
            const auto data = chunk.data();
            out.insert(out.end(), data.begin(), data.end());
            if (chunk.status == SysExChunk::complete || chunk.status == SysExChunk::end) {
                out.push_back(0xF7);
            }
        }
        index += universalPacketSize(word);
    }
    return out;
}

}  // namespace mackiePackets

namespace {

std::uint32_t sysExWord1(std::uint8_t status, std::span<const std::uint8_t> data) {
    std::array<std::uint32_t, 6> bytes{};
    for (std::size_t i = 0; i < data.size() && i < bytes.size(); ++i) bytes[i] = data[i] & 0x7Fu;
    // Type 3, group 0, status, byte count, bytes 1–2.
    return 0x30000000u | (static_cast<std::uint32_t>(status) << 20) |
           (static_cast<std::uint32_t>(data.size()) << 16) | (bytes[0] << 8) | bytes[1];
}

std::uint32_t sysExWord2(std::span<const std::uint8_t> data) {
    std::array<std::uint32_t, 6> bytes{};
    for (std::size_t i = 0; i < data.size() && i < bytes.size(); ++i) bytes[i] = data[i] & 0x7Fu;
    return (bytes[2] << 24) | (bytes[3] << 16) | (bytes[4] << 8) | bytes[5];
}

}  // namespace

// Sends the pending SysEx data as one packet: the first packet of a message is a start (or the
// whole message when it also ends there), later ones continue or end it.
void MackieWordWriter::flush(std::vector<std::uint32_t>& words, bool ends) {
    std::uint8_t status = SysExChunk::continued;
    if (!startSent_) {
        status = ends ? SysExChunk::complete : SysExChunk::start;
    } else if (ends) {
        status = SysExChunk::end;
    }
    words.push_back(sysExWord1(status, pending_));
    words.push_back(sysExWord2(pending_));
    pending_.clear();
    startSent_ = true;
    if (ends) {
        inSysEx_ = false;
        startSent_ = false;
    }
}

std::vector<std::uint32_t> MackieWordWriter::words(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint32_t> words;
    std::size_t index = 0;
    while (index < bytes.size()) {
        const std::uint8_t byte = bytes[index];
        if (inSysEx_) {
            ++index;
            if (byte == 0xF7) {
                flush(words, true);
            } else {
                if (pending_.size() == kSysExBytesPerPacket) flush(words, false);
                pending_.push_back(byte);
            }
            continue;
        }
        if (byte == 0xF0) {
            inSysEx_ = true;
            ++index;
        } else if (byte >= 0x80 && byte <= 0xEF) {
            const std::size_t length = (byte & 0xE0) == 0xC0 ? 2 : 3;
            if (bytes.size() - index < length) break;  // the units never send a cut message
            const std::uint8_t second = length == 3 ? bytes[index + 2] : 0;
            words.push_back(channelVoiceWord(byte >> 4, byte & 0x0F, bytes[index + 1], second));
            index += length;
        } else {
            ++index;
        }
    }
    // A message cut here goes on in the next list: what is pending leaves now.
    if (inSysEx_ && !pending_.empty()) flush(words, false);
    return words;
}

}  // namespace veldrin
