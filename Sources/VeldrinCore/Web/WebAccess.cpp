#include "VeldrinCore/Web/WebAccess.h"

#include <algorithm>
#include <cctype>

#include "VeldrinCore/Platform/Clock.h"

namespace veldrin {

namespace {

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// "192.168.1.20": four numbers 0–255.
bool isIPv4Literal(std::string_view text) {
    int parts = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        if (!isDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parts == 4;
}

// "[fe80::1]": hexadecimal digits, colons and dots between brackets (a zone is not allowed in
// a Host header).
bool isIPv6Literal(std::string_view text) {
    if (text.size() < 4 || text.front() != '[' || text.back() != ']') return false;
    const std::string_view inner = text.substr(1, text.size() - 2);
    return inner.find(':') != std::string_view::npos &&
           std::all_of(inner.begin(), inner.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
           });
}

}  // namespace

bool WebAccess::isLoopback(std::string_view address) {
    return address == "::1" || address.starts_with("127.") || address == "::ffff:127.0.0.1";
}

bool WebAccess::sameSecret(std::string_view given, std::string_view expected) {
    // Every byte of the expected secret is looked at, whatever the given one holds.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char other = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= static_cast<unsigned char>(other ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0 && !expected.empty();
}

bool WebAccess::hostAllowed(std::string_view host, const Settings& settings) {
    const std::size_t colon = host.rfind(':');
    if (colon == std::string_view::npos || host.ends_with(']')) return false;
    const std::string_view port = host.substr(colon + 1);
    if (!isDigits(port) || port.size() > 5 || std::stoi(std::string(port)) != settings.port) {
        return false;
    }
    const std::string_view name = host.substr(0, colon);
    if (sameTextIgnoringCase(name, "localhost") || name == "127.0.0.1" || name == "[::1]") {
        return true;
    }
    if (!settings.allowsNetwork) return false;
    if (isIPv4Literal(name) || isIPv6Literal(name)) return true;
    return std::any_of(
        settings.hostNames.begin(), settings.hostNames.end(),
        [name](const std::string& own) { return !own.empty() && sameTextIgnoringCase(name, own); });
}

bool WebAccess::originAllowed(std::string_view origin, std::string_view host) {
    constexpr std::string_view scheme = "http://";
    return origin.starts_with(scheme) && sameTextIgnoringCase(origin.substr(scheme.size()), host);
}

WebAccess::Verdict WebAccess::check(const WebRequest& request, const Settings& settings,
                                    bool needsCode) {
    const std::optional<std::string> host = request.header("host");
    if (!host || !hostAllowed(*host, settings)) return Verdict::badHost;
    if (const auto origin = request.header("origin"); origin && !originAllowed(*origin, *host)) {
        return Verdict::badOrigin;
    }
    if (isLoopback(request.peerAddress)) return Verdict::allowed;
    if (!settings.allowsNetwork) return Verdict::networkOff;
    if (!needsCode) {
        const auto found = peers_.find(request.peerAddress);
        const bool locked = found != peers_.end() && clock_.now() < found->second.lockedUntil;
        return locked ? Verdict::lockedOut : Verdict::allowed;
    }
    return checkCode(request, settings);
}

WebAccess::Verdict WebAccess::checkCode(const WebRequest& request, const Settings& settings) {
    const double now = clock_.now();
    Peer& from = peer(request.peerAddress, now);
    if (now < from.lockedUntil) return Verdict::lockedOut;
    const std::optional<std::string> code = request.parameter("code");
    if (!code) return Verdict::needsCode;
    if (sameSecret(*code, settings.code)) return Verdict::allowed;

    std::erase_if(from.wrongCodes, [now](double when) { return now - when >= kWrongCodeWindow; });
    from.wrongCodes.push_back(now);
    if (static_cast<int>(from.wrongCodes.size()) >= kWrongCodesAllowed) {
        from.wrongCodes.clear();
        from.lockedUntil = now + kLockOut;
    }
    return Verdict::needsCode;
}

WebAccess::Peer& WebAccess::peer(const std::string& address, double now) {
    auto found = peers_.find(address);
    if (found == peers_.end()) {
        if (peers_.size() >= kRememberedAddresses) {
            const auto oldest = std::min_element(
                peers_.begin(), peers_.end(),
                [](const auto& a, const auto& b) { return a.second.lastSeen < b.second.lastSeen; });
            peers_.erase(oldest);
        }
        found = peers_.emplace(address, Peer{}).first;
    }
    found->second.lastSeen = now;
    return found->second;
}

int WebAccess::status(Verdict verdict) {
    return verdict == Verdict::lockedOut ? 429 : 403;
}

std::string_view WebAccess::reason(Verdict verdict) {
    switch (verdict) {
        case Verdict::allowed:
            return "";
        case Verdict::badHost:
            return "This server doesn't answer to that host name.";
        case Verdict::badOrigin:
            return "Requests from other sites are refused.";
        case Verdict::networkOff:
            return "Other devices aren't allowed.";
        case Verdict::needsCode:
            return "Open the link with its code.";
        case Verdict::lockedOut:
            return "Too many wrong codes; try again in a minute.";
    }
    return "";
}

}  // namespace veldrin
