#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "Conduo/Discovery.h"

namespace conduo {

// What a provider says about itself in its announce and goodbye notifications.
struct Announcement {
    static constexpr std::size_t maxBytes = 4'096;
    static constexpr std::size_t minKeyLength = 16;

    std::string app;
    std::string name;
    std::uint16_t port = 0;
    int protocol = 0;
    // The key of this run of the provider; a consumer repeats it in its hello.
    std::string key;
    std::optional<std::int32_t> pid;

    // Compact JSON with sorted members; the solidus is written as "\/".
    std::string json() const;

    // Reads an announcement; none when the text is over 4,096 bytes, not a JSON object, lacks
    // a member, has a port outside 1,024…65,535, or an app or key that cleaning would change
    // (or a key shorter than 16 characters). A name that cleans to nothing becomes the app.
    static std::optional<Announcement> fromJson(std::string_view text);

    // Reads the announcement a discovery notification carries, with the pid replaced by the
    // one the bus vouches for: a claimed pid can't make an impostor look like a running app.
    static std::optional<Announcement> fromNotice(const Discovery::Notice& notice);

    // A new key: two 64-bit numbers from `generator`, each as 16 lowercase hexadecimal digits.
    template <std::uniform_random_bit_generator Generator>
    static std::string makeKey(Generator& generator) {
        std::uniform_int_distribution<std::uint64_t> bits;
        const std::uint64_t high = bits(generator);
        return formatKey(high, bits(generator));
    }
    static std::string formatKey(std::uint64_t high, std::uint64_t low);

    bool operator==(const Announcement&) const = default;
};

}  // namespace conduo
