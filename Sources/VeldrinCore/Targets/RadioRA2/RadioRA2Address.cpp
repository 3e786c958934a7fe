#include "VeldrinCore/Targets/RadioRA2/RadioRA2Address.h"

#include <charconv>
#include <optional>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {
namespace {

std::optional<int> portNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

RadioRA2Address RadioRA2Address::split(std::string_view setting) {
    const std::string trimmed = text::trimmingWhitespace(setting);
    if (!trimmed.empty() && trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        if (close != std::string::npos) {
            const std::string_view rest = std::string_view(trimmed).substr(close + 1);
            const std::string inside = trimmed.substr(1, close - 1);
            if (rest.empty()) return {inside, kDefaultPort};
            if (rest.front() == ':') {
                if (auto port = portNumber(rest.substr(1))) return {inside, *port};
                return {inside, kDefaultPort};
            }
        }
        return {trimmed, kDefaultPort};
    }
    const std::size_t colon = trimmed.rfind(':');
    // More than one colon without brackets: a bare IPv6 literal, never host and port.
    if (colon == std::string::npos || trimmed.find(':') != colon) return {trimmed, kDefaultPort};
    if (auto port = portNumber(std::string_view(trimmed).substr(colon + 1))) {
        return {trimmed.substr(0, colon), *port};
    }
    return {trimmed, kDefaultPort};
}

std::string RadioRA2Address::urlHost() const {
    if (host.find(':') != std::string::npos) return "[" + host + "]";
    return host;
}

}  // namespace veldrin
