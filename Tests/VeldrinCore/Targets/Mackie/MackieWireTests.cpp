#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeldrinCore/Midi/UniversalMIDIPacket.h"
#include "VeldrinCore/Targets/Mackie/MackieByteParser.h"
#include "VeldrinCore/Targets/Mackie/MackieHandshake.h"
#include "VeldrinCore/Targets/Mackie/MackiePackets.h"

namespace veldrin::mackie_wire_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the parser hands on, as text: "ch 90 08 7F", "sx 00 00 66 14 00".
struct Parsed {
    MackieByteParser parser;
    std::vector<std::string> items;

    static std::string hex(const char* kind, std::span<const std::uint8_t> bytes) {
        std::string text = kind;
        char buffer[4];
        for (const auto byte : bytes) {
            std::snprintf(buffer, sizeof buffer, " %02X", byte);
            text += buffer;
        }
        return text;
    }
    Parsed& feed(const Bytes& bytes) {
        parser.parse(
            bytes, [&](std::span<const std::uint8_t> m) { items.push_back(hex("ch", m)); },
            [&](std::span<const std::uint8_t> b) { items.push_back(hex("sx", b)); });
        return *this;
    }
};

TEST(MackieByteParser, SplitsByteListsIntoChannelMessagesAndSysEx) {
    struct Case {
        const char* name;
        std::vector<Bytes> lists;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"note and pitch bend in one list",
         {{0x90, 0x08, 0x7F, 0xE3, 0x7F, 0x7F}},
         {"ch 90 08 7F", "ch E3 7F 7F"}},
        {"channel pressure and program change take one data byte",
         {{0xD0, 0x5C, 0xC1, 0x02}},
         {"ch D0 5C", "ch C1 02"}},
        {"a cut message drops the rest of its list and is not completed by the next",
         {{0x90, 0x10, 0x7F, 0xB0, 0x30}, {0x16, 0x90, 0x11, 0x7F}},
         {"ch 90 10 7F", "ch 90 11 7F"}},
        {"no running status: stray data bytes and system bytes are skipped",
         {{0x90, 0x08, 0x7F, 0x09, 0x7F, 0xF8, 0xF7, 0xB0, 0x30, 0x01}},
         {"ch 90 08 7F", "ch B0 30 01"}},
        {"a SysEx split over two lists is reassembled",
         {{0xF0, 0x00, 0x00}, {0x66, 0x14, 0x00, 0xF7}},
         {"sx 00 00 66 14 00"}},
        {"status bytes inside a SysEx are part of it",
         {{0xF0, 0x01, 0x90, 0x02, 0xF7}},
         {"sx 01 90 02"}},
        {"an empty SysEx", {{0xF0, 0xF7}}, {"sx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed;
        for (const auto& list : c.lists) parsed.feed(list);
        EXPECT_EQ(parsed.items, c.expected);
    }
}

TEST(MackieByteParser, ASysExBodyOfMoreThan4095BytesNeverArrives) {
    for (const std::size_t body : {std::size_t{4095}, std::size_t{4096}}) {
        SCOPED_TRACE(body);
        Bytes bytes{0xF0};
        bytes.insert(bytes.end(), body, 0x41);
        bytes.push_back(0xF7);
        bytes.insert(bytes.end(), {0x90, 0x01, 0x7F});
        Parsed parsed;
        parsed.feed(bytes);
        ASSERT_FALSE(parsed.items.empty());
        EXPECT_EQ(parsed.items.back(), "ch 90 01 7F");  // parsing goes on after it
        EXPECT_EQ(parsed.items.size(), body == 4095 ? 2u : 1u);
        EXPECT_FALSE(parsed.parser.isInSysEx());
    }
}

TEST(MackiePackets, WordsToBytesKeepThe2And3ByteFormsAndWriteLedOffAsNoteOnZero) {
    const std::vector<std::uint32_t> words{
        channelVoiceWord(0x9, 0, 0x08, 0x7F),
        channelVoiceWord(0x8, 0, 0x08, 0x00),  // the sequencer's form of 90 08 00
        channelVoiceWord(0x8, 0, 0x08, 0x40),  // a real note-off stays one
        channelVoiceWord(0xD, 0, 0x5C, 0),     // channel pressure: two bytes
        channelVoiceWord(0xE, 3, 0x7F, 0x7F),
    };
    EXPECT_EQ(mackiePackets::bytes(words), (Bytes{0x90, 0x08, 0x7F, 0x90, 0x08, 0x00, 0x80, 0x08,
                                                  0x40, 0xD0, 0x5C, 0xE3, 0x7F, 0x7F}));
    const Bytes body{0x00, 0x00, 0x66, 0x14, 0x12, 0x00, 0x41, 0x42};
    Bytes expected{0xF0};
    expected.insert(expected.end(), body.begin(), body.end());
    expected.push_back(0xF7);
    EXPECT_EQ(mackiePackets::bytes(sysExPackets(body)), expected);
}

TEST(MackiePackets, TheWriterRoundTripsAndCarriesASysExCutBetweenLists) {
    MackieWordWriter writer;
    const Bytes whole{0x90, 0x6A, 0x7F, 0xE2, 0x00, 0x40, 0xF0, 0x00, 0x00, 0x66,
                      0x15, 0x14, 'V',  '1',  '.',  '0',  '2',  0xF7, 0xD0, 0x12};
    EXPECT_EQ(mackiePackets::bytes(writer.words(whole)), whole);

    // Cut inside the SysEx: start and continue packets, then the end in the next list.
    std::vector<std::uint32_t> words = writer.words(std::span(whole).first(10));
    const auto rest = writer.words(std::span(whole).subspan(10));
    words.insert(words.end(), rest.begin(), rest.end());
    EXPECT_EQ(mackiePackets::bytes(words), whole);
    EXPECT_EQ(decodeSysExWords(words[2], words[3]).status, SysExChunk::start);
}

TEST(MackieHandshake, AnswersQueriesAddressedToItsModel) {
    const Bytes mcuSerial{'V', 'E', 'L', 'D', 'R', 'N', '0'};
    struct Case {
        const char* name;
        int unit;
        Bytes body;
        Bytes reply;
        std::optional<bool> online;
    };
    Bytes queryReply{0xF0, 0x00, 0x00, 0x66, 0x14, 0x01};
    queryReply.insert(queryReply.end(), mcuSerial.begin(), mcuSerial.end());
    queryReply.insert(queryReply.end(), MackieHandshake::kChallenge.begin(),
                      MackieHandshake::kChallenge.end());
    queryReply.push_back(0xF7);
    const std::vector<Case> cases{
        {"device query to the main unit", 0, {0x00, 0x00, 0x66, 0x14, 0x00}, queryReply, {}},
        {"main unit query on an extender", 1, {0x00, 0x00, 0x66, 0x14, 0x00}, {}, {}},
        {"host connection reply, data unchecked",
         2,
         {0x00, 0x00, 0x66, 0x15, 0x02, 0x7F},
         {0xF0, 0x00, 0x00, 0x66, 0x15, 0x03, 'V', 'E', 'L', 'D', 'R', 'N', '2', 0xF7},
         true},
        {"version request to XT 2",
         2,
         {0x00, 0x00, 0x66, 0x15, 0x13, 0x00},
         {0xF0, 0x00, 0x00, 0x66, 0x15, 0x14, 'V', '1', '.', '0', '2', 0xF7},
         {}},
        {"go offline", 0, {0x00, 0x00, 0x66, 0x14, 0x0F}, {}, false},
        {"unknown command", 0, {0x00, 0x00, 0x66, 0x14, 0x20}, {}, {}},
        {"too short", 0, {0x00, 0x00, 0x66, 0x14}, {}, {}},
        {"another maker", 0, {0x00, 0x01, 0x79, 0x14, 0x00}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = MackieHandshake::answer(c.unit, c.body);
        EXPECT_EQ(answer.reply, c.reply);
        EXPECT_EQ(answer.online, c.online);
    }
    EXPECT_EQ(queryReply.size(), 18u);
}

}  // namespace
}  // namespace veldrin::mackie_wire_tests
