// MIDI as it arrives: SysEx pieces from the sequencer and Universal MIDI Packet words. Joined
// SysEx bodies hold data bytes only and survive packing into packets and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "VeldrinCore/Midi/SysExAssembler.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

using namespace veldrin;

namespace {

// The body the packets of `words` carry, joined again.
std::vector<std::uint8_t> unpacked(const std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> body;
    for (std::size_t at = 0; at < words.size(); at += kMaxPacketWords) {
        const std::size_t count = std::min(kMaxPacketWords, words.size() - at);
        decodeUniversalPacket(std::span(words).subspan(at, count), [&](const MIDIInput& input) {
            const auto* chunk = std::get_if<SysExChunk>(&input);
            FUZZ_CHECK(chunk != nullptr);
            const auto bytes = chunk->data();
            body.insert(body.end(), bytes.begin(), bytes.end());
        });
    }
    return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Packets: the input read as words.
    std::vector<std::uint32_t> words(size / 4);
    if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
    decodeUniversalPacket(words, [](const MIDIInput& input) {
        if (const auto* message = std::get_if<MIDIMessage>(&input)) {
            FUZZ_CHECK(message->number < 0x80 && message->value < 0x80);
        }
    });

    // SysEx: the input cut into pieces at every 0x0A byte, as the sequencer may deliver it.
    SysExAssembler assembler;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0x0A) continue;
        const auto body = assembler.append(std::span(data + start, i - start));
        start = i + 1;
        if (!body) continue;
        FUZZ_CHECK(body->size() <= SysExAssembler::kMaxBytes);
        for (const std::uint8_t byte : *body) FUZZ_CHECK(byte < 0x80);
        FUZZ_CHECK(unpacked(sysExPackets(*body)) == *body);
    }
    return 0;
}
