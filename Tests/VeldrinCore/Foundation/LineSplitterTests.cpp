#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeldrinCore/Foundation/LineSplitter.h"

namespace veldrin::line_splitter_tests {
namespace {

std::vector<std::string> feedAll(LineSplitter& splitter, const std::vector<std::string>& pieces) {
    std::vector<std::string> lines;
    for (const auto& piece : pieces) {
        splitter.feed(piece, [&](std::string_view line) { lines.emplace_back(line); });
    }
    return lines;
}

TEST(LineSplitter, JoinsLinesSplitAcrossPiecesAndKeepsTheirOrder) {
    LineSplitter splitter(1024);
    auto lines = feedAll(splitter, {"data: [1", "]\r\ndata: 2\n\nid:", " 7\n", "tail"});
    EXPECT_EQ(lines, (std::vector<std::string>{"data: [1]\r", "data: 2", "", "id: 7"}));
    EXPECT_EQ(splitter.pendingBytes(), 4u);
}

TEST(LineSplitter, ThrowsAwayEverythingWaitingWhenTheCapIsPassedThenGoesOn) {
    LineSplitter splitter(8);
    std::vector<std::string> lines;
    auto collect = [&](std::string_view line) { lines.emplace_back(line); };

    EXPECT_TRUE(splitter.feed("12345678", collect));  // exactly the cap: kept
    EXPECT_FALSE(splitter.feed("9\nab\n", collect));  // past it: the complete lines go too
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(splitter.pendingBytes(), 0u);

    EXPECT_TRUE(splitter.feed("ok\n", collect));
    EXPECT_EQ(lines, std::vector<std::string>{"ok"});
}

TEST(LineSplitter, CutsAtItsOwnDelimiter) {
    LineSplitter splitter(64, '\0');
    auto lines = feedAll(splitter, {std::string("get /a\0set", 10), std::string(" /b 1\0", 6)});
    EXPECT_EQ(lines, (std::vector<std::string>{"get /a", "set /b 1"}));
}

TEST(LineSplitter, ALongLineArrivingAByteAtATimeIsSplitInLinearTime) {
    // Searching the whole waiting line again for every byte took minutes for a line this long.
    constexpr std::size_t kLength = 400'000;
    LineSplitter splitter(kLength + 2);
    std::vector<std::size_t> lengths;
    auto collect = [&](std::string_view line) { lengths.push_back(line.size()); };
    for (std::size_t i = 0; i < kLength; ++i) splitter.feed("x", collect);
    splitter.feed("\ny", collect);
    EXPECT_EQ(lengths, std::vector<std::size_t>{kLength});
    EXPECT_EQ(splitter.pendingBytes(), 1u);
}

}  // namespace
}  // namespace veldrin::line_splitter_tests
