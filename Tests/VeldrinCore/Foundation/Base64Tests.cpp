#include "VeldrinCore/Foundation/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace veldrin::base64_tests {
namespace {

TEST(Base64, EncodesTheStandardVectorsWithPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Base64::encode(std::string_view(input)), expected) << '"' << input << '"';
    }
}

TEST(Base64, UsesPlusAndSlashAndNeverBreaksLines) {
    const std::vector<std::uint8_t> high{0xfb, 0xff, 0xbf};
    EXPECT_EQ(Base64::encode(high), "+/+/");
    const std::string encoded = Base64::encode(std::string(120, 'x'));
    EXPECT_EQ(encoded.size(), 160u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace veldrin::base64_tests
