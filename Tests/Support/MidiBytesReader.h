#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::test {

// Turns the Universal MIDI Packet words code under test sends back into MIDI 1.0 byte
// messages: three bytes per channel message, and each SysEx whole with its F0 and F7 once its
// last chunk arrives (chunks may span several calls).
class MidiBytesReader {
  public:
    using Bytes = std::vector<std::uint8_t>;

    template <typename OnMessage>
    void read(std::span<const std::uint32_t> words, OnMessage&& onMessage) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::uint32_t word = words[i];
            if (word >> 28 == 0x2) {
                onMessage(Bytes{static_cast<std::uint8_t>(word >> 16),
                                static_cast<std::uint8_t>(word >> 8),
                                static_cast<std::uint8_t>(word)});
            } else if (word >> 28 == 0x3 && i + 1 < words.size()) {
                const SysExChunk chunk = decodeSysExWords(word, words[++i]);
                if (chunk.status == SysExChunk::complete || chunk.status == SysExChunk::start) {
                    sysEx_ = {0xF0};
                }
                const auto data = chunk.data();
                sysEx_.insert(sysEx_.end(), data.begin(), data.end());
                if (chunk.status == SysExChunk::complete || chunk.status == SysExChunk::end) {
                    sysEx_.push_back(0xF7);
                    onMessage(sysEx_);
                }
            }
        }
    }

  private:
    Bytes sysEx_;
};

}  // namespace veldrin::test
