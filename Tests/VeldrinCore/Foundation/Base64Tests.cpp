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

TEST(Base64, DecodesWhatItEncodesWithOrWithoutPadding) {
    for (const std::string input : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::string encoded = Base64::encode(input);
        const std::vector<std::uint8_t> bytes(input.begin(), input.end());
        EXPECT_EQ(Base64::decode(encoded), bytes) << encoded;
        std::string unpadded = encoded;
        while (unpadded.ends_with('=')) unpadded.pop_back();
        EXPECT_EQ(Base64::decode(unpadded), bytes) << unpadded;
    }
    EXPECT_EQ(Base64::decode("+/+/"), (std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}));
}

TEST(Base64, RefusesTextThatIsNotBase64) {
    for (const char* text : {"Zg=", "Z", "Zm9v\n", "Zm 9v", "Zm9v====", "Zg==Zg==", "Zm-v"}) {
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace veldrin::base64_tests
