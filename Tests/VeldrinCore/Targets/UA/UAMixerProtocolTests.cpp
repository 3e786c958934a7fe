#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "VeldrinCore/Targets/UA/UAMixerProtocol.h"

namespace veldrin::test::ua_mixer_protocol_tests {
namespace {

using namespace std::string_literals;
namespace protocol = UAMixerProtocol;

TEST(UAMixerProtocol, CommandsAreTextEndedByOneNul) {
    EXPECT_EQ(protocol::subscribeCommand("/devices/0/inputs/3/Mute"),
              "subscribe /devices/0/inputs/3/Mute\0"s);
    EXPECT_EQ(protocol::unsubscribeCommand("/a/b"), "unsubscribe /a/b\0"s);
    EXPECT_EQ(protocol::getCommand("/devices"), "get /devices\0"s);
    EXPECT_EQ(protocol::setCommand("/devices/0/inputs/3/Pan", "-0.5"),
              "set /devices/0/inputs/3/Pan/value -0.5\0"s);
}

TEST(UAMixerProtocol, DoubleValueTexts) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.25, "0.25"},       {0.5, "0.5"},       {1.0, "1.0"},         {0.0, "0.0"},
        {-12.25, "-12.25"},   {3.0, "3.0"},       {0.1, "0.1"},         {0.00005, "5e-05"},
        {-0.00005, "-5e-05"}, {0.0001, "0.0001"}, {1.5e-10, "1.5e-10"}, {1234.5, "1234.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(protocol::valueText(c.value), std::optional<std::string>(c.text))
            << "value " << c.value;
    }
    EXPECT_EQ(protocol::valueText(std::nan("")), std::nullopt);
    EXPECT_EQ(protocol::valueText(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(protocol::valueText(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(protocol::valueText(std::int64_t{3}), "3");
    EXPECT_EQ(protocol::valueText(std::int64_t{-1}), "-1");
    EXPECT_EQ(protocol::valueText(true), "true");
    EXPECT_EQ(protocol::valueText(false), "false");
}

// A range or default the mixer engine reports goes back to it in "set" commands, however
// large: each text is plain ASCII and reads back as the same double.
TEST(UAMixerProtocol, HugeValuesAreWrittenInAFormThatReadsBack) {
    const double max = std::numeric_limits<double>::max();
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1e20, "100000000000000000000.0"},
        {1e64, "1e+64"},
        {-1e63, "-1e+63"},
        {max, "1.7976931348623157e+308"},
        {-max, "-1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        const auto text = protocol::valueText(c.value);
        ASSERT_EQ(text, std::optional<std::string>(c.text)) << "value " << c.value;
        double readBack = 0;
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), readBack);
        EXPECT_EQ(error, std::errc()) << *text;
        EXPECT_EQ(end, text->data() + text->size()) << *text;
        EXPECT_EQ(readBack, c.value) << *text;
    }
}

TEST(UAMixerProtocol, PathsThatWouldBreakACommandAreNotSendable) {
    struct Case {
        std::string path;
        bool sendable;
    };
    const Case cases[] = {
        {"/devices/0/inputs/3/Mute", true},
        {"/devices/0/inputs/Ünïcode", true},
        {"", false},
        {"/a\0b"s, false},
        {"/a b", false},
        {"/a\nb", false},
        {"/a\rb", false},
        {"/a\tb", false},
        {"/a\x7f", false},
        {"/a\xc2\x85", false},      // U+0085, next line
        {"/a\xe2\x80\xa8", false},  // U+2028, line separator
        {"/a\xe2\x80\xa9", false},  // U+2029, paragraph separator
    };
    for (const auto& c : cases) {
        EXPECT_EQ(protocol::isSendablePath(c.path), c.sendable) << "path " << Json(c.path).dump();
    }
}

TEST(UAMixerProtocol, FramesNeedAnObjectWithAStringPath) {
    using Frame = protocol::Frame;
    EXPECT_EQ(protocol::parseFrame(R"({"path":"/a/value","data":0.5,"other":1})"),
              (Frame{"/a/value", Json(0.5), false}));
    EXPECT_EQ(protocol::parseFrame(R"({"path":"/a","data":null})"), (Frame{"/a", Json(), false}));
    EXPECT_EQ(protocol::parseFrame(R"({"path":"/a"})"), (Frame{"/a", std::nullopt, false}));
    EXPECT_EQ(protocol::parseFrame(R"({"path":"/a","data":1,"error":false})"),
              (Frame{"/a", Json(1), true}));
    for (const char* junk : {"", "{}", R"({"path":3})", "[1,2]", "\"path\"", "{not json"}) {
        EXPECT_EQ(protocol::parseFrame(junk), std::nullopt) << "frame " << junk;
    }
    // Data nesting this deep would overflow the stack when the client copies it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(protocol::parseFrame(R"({"path":"/a","data":)" + deep + "}"), std::nullopt);
}

TEST(UAMixerProtocol, FrameBufferSplitsAtNulAndKeepsTheRest) {
    protocol::FrameBuffer buffer(64);
    EXPECT_EQ(buffer.append("ab\0cd\0e"s), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(buffer.append("f"), std::vector<std::string>{});
    EXPECT_EQ(buffer.append("g\0\0"s), (std::vector<std::string>{"efg", ""}));
    EXPECT_EQ(buffer.pendingSize(), 0u);
}

TEST(UAMixerProtocol, FrameBufferOverflowsPastItsCapacityWithoutANul) {
    protocol::FrameBuffer buffer(8);
    EXPECT_EQ(buffer.append("12345678"), std::vector<std::string>{});
    EXPECT_EQ(buffer.append("9"), std::nullopt);
    EXPECT_EQ(buffer.pendingSize(), 0u);
    // Complete frames don't count against the capacity, only what waits for its end.
    EXPECT_EQ(buffer.append("0123456789\0ab"s), (std::vector<std::string>{"0123456789"}));
}

}  // namespace
}  // namespace veldrin::test::ua_mixer_protocol_tests
