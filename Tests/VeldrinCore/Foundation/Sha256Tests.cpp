#include "VeldrinCore/Foundation/Sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace veldrin::sha256_tests {
namespace {

std::string hex(const Sha256::Digest& digest) {
    std::string text;
    char pair[3];
    for (auto byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

TEST(Sha256, KnownVectorsIncludingEveryPaddingBoundary) {
    struct Case {
        const char* name;
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks (FIPS example)", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"55 bytes: length fits the block", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes: length needs a second block", std::string(56, 'a'),
         "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 bytes", std::string(63, 'a'),
         "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 bytes: one full block", std::string(64, 'a'),
         "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"65 bytes", std::string(65, 'a'),
         "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {"one million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(Sha256::hash(c.input)), c.digest) << c.name;
    }
}

TEST(Sha256, PiecewiseUpdatesGiveTheDigestOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    const char* whole = "40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880";
    ASSERT_EQ(hex(Sha256::hash(bytes)), whole);
    for (std::size_t step : {1u, 3u, 63u, 64u, 65u, 100u}) {
        Sha256 sha;
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            sha.update(std::string_view(bytes).substr(at, step));
        }
        EXPECT_EQ(hex(sha.finish()), whole) << "pieces of " << step;
    }
}

}  // namespace
}  // namespace veldrin::sha256_tests
