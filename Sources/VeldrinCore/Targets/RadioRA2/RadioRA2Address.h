#pragma once

#include <string>
#include <string_view>

namespace veldrin {

// Where the repeater listens, read from the host setting ("host", "host:port", "[v6]:port").
struct RadioRA2Address {
    static constexpr int kDefaultPort = 23;

    std::string host;  // an IPv6 literal without its brackets
    int port = kDefaultPort;

    // Trims the setting; a trailing ":<0…65535>" is the port, else the port is 23. An IPv6
    // literal takes its port only after brackets, so its own colons are never read as one.
    static RadioRA2Address split(std::string_view setting);

    // The host as it goes into a URL: IPv6 literals in brackets.
    std::string urlHost() const;

    bool operator==(const RadioRA2Address&) const = default;
};

}  // namespace veldrin
