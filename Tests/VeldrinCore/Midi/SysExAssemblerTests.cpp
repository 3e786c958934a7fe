#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeldrinCore/Midi/SysExAssembler.h"

namespace veldrin::sys_ex_assembler_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SysExAssembler, PiecesAreJoinedAndOverlongOnesDropped) {
    SysExAssembler assembler;
    const Bytes head{0xF0, 0x00, 0x01};
    const Bytes middle{0x79};
    const Bytes tail{0x02, 0xF7};
    EXPECT_FALSE(assembler.append(head));
    EXPECT_FALSE(assembler.append(middle));
    EXPECT_EQ(assembler.append(tail), (Bytes{0x00, 0x01, 0x79, 0x02}));
    EXPECT_FALSE(assembler.append(tail));  // a tail without a start

    Bytes big(SysExAssembler::kMaxBytes, 0x10);
    big.insert(big.begin(), 0xF0);
    EXPECT_FALSE(assembler.append(big));
    EXPECT_FALSE(assembler.append(tail));  // the whole message is dropped
    EXPECT_EQ(assembler.append(Bytes{0xF0, 0x05, 0xF7}), Bytes{0x05});
}

// Data bytes are 7-bit: a status byte before the F7 never becomes data.
TEST(SysExAssembler, AStatusByteInsideAMessageVoidsIt) {
    struct Case {
        std::string name;
        std::vector<Bytes> pieces;
        std::optional<Bytes> body;  // what the last piece completes
    };
    const std::vector<Case> cases = {
        {"note-off status in one piece",
         {{0xF0, 0x00, 0x01, 0x79, 0x02, 0x01, 0x00, 0x84, 0xF7}},
         std::nullopt},
        {"status byte in a later piece",
         {{0xF0, 0x00, 0x01}, {0x79, 0x90}, {0x02, 0xF7}},
         std::nullopt},
        {"real-time byte", {{0xF0, 0x01, 0xF8, 0x02, 0xF7}}, std::nullopt},
        {"a new start begins again", {{0xF0, 0x01, 0x02}, {0xF0, 0x03, 0xF7}}, Bytes{0x03}},
        {"a message after a voided one",
         {{0xF0, 0x01, 0xB0, 0xF7}, {0xF0, 0x04, 0xF7}},
         Bytes{0x04}},
    };
    for (const auto& c : cases) {
        SysExAssembler assembler;
        std::optional<Bytes> last;
        for (const auto& piece : c.pieces) last = assembler.append(piece);
        EXPECT_EQ(last, c.body) << c.name;
    }
}

}  // namespace
}  // namespace veldrin::sys_ex_assembler_tests
