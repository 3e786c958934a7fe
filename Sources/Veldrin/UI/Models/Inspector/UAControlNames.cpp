#include "Veldrin/UI/Models/Inspector/UAControlNames.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace veldrin::UAControlNames {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kFixedNames{{
    {"FaderLevelTapered", "Fader"},
    {"Pan", "Pan"},
    {"CRMonitorLevelTapered", "Monitor Level"},
    {"Mute", "Mute"},
    {"Solo", "Solo"},
    {"DimOn", "Dim"},
    {"MixToMono", "Mono"},
    {"meters", "Meter"},
}};

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::size_t stop = end == std::string_view::npos ? path.size() : end;
        parts.push_back(path.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// A path index written as a plain decimal number, counted from 0.
std::optional<long long> index(std::string_view text) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < 0) return std::nullopt;
    return value;
}

std::string ordinal(long long zeroBased) {
    return std::to_string(zeroBased + 1);
}

}  // namespace

std::string genericLabel(std::string_view controlPath) {
    for (const auto& [path, name] : kFixedNames) {
        if (controlPath == path) return std::string(name);
    }
    const auto parts = components(controlPath);
    const std::string_view last = parts.back();
    if (last == "AltMonSelection") return "Alt Monitor";

    if (parts.size() == 3 && parts[0] == "sends") {
        if (const auto n = index(parts[1])) {
            if (parts[2] == "GainTapered") return "Send " + ordinal(*n);
            if (parts[2] == "Bypass") return "Send " + ordinal(*n) + " Off";
        }
    }
    if (parts.size() == 3 && parts[0] == "preamps") {
        if (parts[2] == "GainTapered") return "Preamp Gain";
        if (parts[2] == "LowCut") return "Low Cut";
        if (parts[2] == "HiZ") return "Hi-Z";
        return std::string(parts[2]);
    }
    if (parts.size() >= 3 && parts[0] == "effects") {
        if (const auto n = index(parts[1])) {
            if (parts.size() == 3 && parts[2] == "Power") return "Plugin " + ordinal(*n) + " On";
            if (parts.size() >= 5 && parts[2] == "parameters") {
                if (const auto m = index(parts[3])) {
                    return "Plugin " + ordinal(*n) + " Parameter " + ordinal(*m);
                }
            }
        }
    }
    return std::string(last);
}

}  // namespace veldrin::UAControlNames
