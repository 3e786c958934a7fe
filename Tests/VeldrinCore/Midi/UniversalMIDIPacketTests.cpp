#include <gtest/gtest.h>

#include <vector>

#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::universal_midi_packet_tests {
namespace {

using Kind = MIDIMessage::Kind;

std::vector<MIDIInput> decode(const std::vector<std::uint32_t>& words) {
    std::vector<MIDIInput> items;
    decodeUniversalPacket(words, [&](const MIDIInput& item) { items.push_back(item); });
    return items;
}

TEST(UniversalMIDIPacket, DecodesChannelVoiceWordsOfTheUsedKinds) {
    struct Case {
        const char* name;
        std::uint32_t word;
        std::optional<MIDIMessage> expected;
    };
    const std::vector<Case> cases{
        {"control change", 0x20B20341, MIDIMessage{Kind::controlChange, 2, 3, 0x41}},
        {"note on", 0x29953C64, MIDIMessage{Kind::noteOn, 5, 0x3C, 0x64}},
        {"note on with velocity 0 is a note off", 0x20953C00,
         MIDIMessage{Kind::noteOff, 5, 0x3C, 0}},
        {"note off keeps its velocity", 0x20803C40, MIDIMessage{Kind::noteOff, 0, 0x3C, 0x40}},
        {"program change has value 0", 0x20C10700, MIDIMessage{Kind::programChange, 1, 7, 0}},
        {"number and value are 7 bits", 0x20B0FFFF, MIDIMessage{Kind::controlChange, 0, 127, 127}},
        {"poly pressure is dropped", 0x20A03C40, std::nullopt},
        {"channel pressure is dropped", 0x20D04000, std::nullopt},
        {"pitch bend is dropped", 0x20E00040, std::nullopt},
        {"no status below 0x8", 0x20703C40, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeChannelVoiceWord(c.word), c.expected);
    }
}

TEST(UniversalMIDIPacket, ReadsAtMost64WordsAndStepsOverOtherTypesBySize) {
    std::vector<std::uint32_t> words(70, controlChangeWord(0, 1, 2));
    EXPECT_EQ(decode(words).size(), 64u);

    // A 64-bit type-4 packet whose second word looks like a channel voice word, a 128-bit
    // type-5 packet, then a real control change: only the last is read.
    const std::vector<std::uint32_t> mixed{0x40903C00,
                                           0x20B00101,
                                           0x50000000,
                                           0x20B00202,
                                           0x20B00303,
                                           0x20B00404,
                                           controlChangeWord(3, 7, 9)};
    const auto items = decode(mixed);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::get<MIDIMessage>(items[0]), (MIDIMessage{Kind::controlChange, 3, 7, 9}));
}

TEST(UniversalMIDIPacket, ControlChangeAndNoteOnWords) {
    for (std::uint8_t c : {0, 5, 15}) {
        for (std::uint8_t n : {0, 3, 127}) {
            for (std::uint8_t v : {0, 0x41, 127}) {
                EXPECT_EQ(controlChangeWord(c, n, v), 0x20B00000u + c * 0x10000u + n * 0x100u + v);
            }
        }
    }
    EXPECT_EQ(noteOnWord(1, 60, 0), 0x20913C00u);
    // Out-of-range arguments are limited to their bit widths.
    EXPECT_EQ(controlChangeWord(0x12, 0x83, 0xC1), 0x20B20341u);
}

TEST(UniversalMIDIPacket, ShortSysExIsOneCompletePacket) {
    const std::vector<std::uint8_t> body{0x00, 0x01, 0x79, 0x02, 0x00};
    const auto words = sysExPackets(body);
    // Type 3, group 0, status 0 (complete), count 5, bytes 00 01 | 79 02 00 and a pad byte.
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x30050001, 0x79020000}));

    const auto items = decode(words);
    ASSERT_EQ(items.size(), 1u);
    const auto chunk = std::get<SysExChunk>(items[0]);
    EXPECT_EQ(chunk.status, SysExChunk::complete);
    EXPECT_EQ(std::vector<std::uint8_t>(chunk.data().begin(), chunk.data().end()), body);
}

TEST(UniversalMIDIPacket, LongSysExIsCutIntoStartContinueEnd) {
    std::vector<std::uint8_t> body(13);
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i + 1);
    const auto items = decode(sysExPackets(body));
    ASSERT_EQ(items.size(), 3u);
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> statusAndCount{
        {SysExChunk::start, 6}, {SysExChunk::continued, 6}, {SysExChunk::end, 1}};
    std::vector<std::uint8_t> joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto chunk = std::get<SysExChunk>(items[i]);
        EXPECT_EQ(std::make_pair(chunk.status, chunk.count), statusAndCount[i]);
        joined.insert(joined.end(), chunk.data().begin(), chunk.data().end());
    }
    EXPECT_EQ(joined, body);

    EXPECT_EQ(sysExPackets({}), (std::vector<std::uint32_t>{0x30000000, 0}));
    // Bytes with the top bit set are sent with it cleared.
    EXPECT_EQ(sysExPackets(std::vector<std::uint8_t>{0xFF})[0], 0x30017F00u);
}

TEST(UniversalMIDIPacket, SysExCutOffAtThePacketEndYieldsNothing) {
    EXPECT_TRUE(decode({controlChangeWord(0, 1, 2), 0x30050001}).size() == 1);
    // A declared count above six reads six bytes.
    const auto chunk = decodeSysExWords(0x300F0102, 0x03040506);
    EXPECT_EQ(chunk.count, 6);
}

}  // namespace
}  // namespace veldrin::universal_midi_packet_tests
