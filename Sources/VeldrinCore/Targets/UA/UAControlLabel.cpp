#include "VeldrinCore/Targets/UA/UAControlLabel.h"

#include <charconv>
#include <vector>

#include "VeldrinCore/Targets/UA/UAChannel.h"
#include "VeldrinCore/Targets/UA/UAPath.h"

namespace veldrin::UAControlLabel {

namespace {

// n + 1 in decimal, for numbering from 1; the top of the range stays as it is.
std::string ordinal(std::int64_t n) {
    return std::to_string(n == INT64_MAX ? n : n + 1);
}

std::optional<std::string> fixedLabel(std::string_view control) {
    struct Fixed {
        std::string_view control;
        std::string_view label;
    };
    static constexpr Fixed table[] = {
        {"FaderLevelTapered", "Fader"},
        {"Pan", "Pan"},
        {"CRMonitorLevelTapered", "Monitor Level"},
        {"Mute", "Mute"},
        {"Solo", "Solo"},
        {"DimOn", "Dim"},
        {"MixToMono", "Mono"},
        {meter, "Meter"},
    };
    for (const auto& entry : table) {
        if (entry.control == control) return std::string(entry.label);
    }
    return std::nullopt;
}

std::string preampLabel(std::string_view name) {
    if (name == "GainTapered") return "Preamp Gain";
    if (name == "LowCut") return "Low Cut";
    if (name == "HiZ") return "Hi-Z";
    return std::string(name);
}

}  // namespace

std::optional<std::int64_t> integerKey(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string label(std::string_view control, const UAChannel* channel) {
    if (channel != nullptr) {
        for (const auto& option : channel->turnOptions()) {
            if (option.path == control) return option.label;
        }
        for (const auto& option : channel->pushOptions()) {
            if (option.path == control) return option.label;
        }
    }
    if (auto fixed = fixedLabel(control)) return *fixed;
    const auto parts = UAPath::components(control);
    if (parts.empty()) return std::string(control);
    if (parts.back() == "AltMonSelection") return "Alt Monitor";
    if (parts.size() == 3) {
        if (parts[0] == "sends") {
            if (const auto send = integerKey(parts[1])) {
                return "Send " + ordinal(*send) + (parts[2] == "Bypass" ? " Off" : "");
            }
        }
        if (parts[0] == "preamps") return preampLabel(parts[2]);
    }
    if (parts.size() >= 3 && parts[0] == "effects") {
        if (const auto slot = integerKey(parts[1])) {
            if (parts[2] == "Power") return "Plugin " + ordinal(*slot) + " On";
            if (parts.size() == 5) {
                if (const auto parameter = integerKey(parts[3])) {
                    return "Plugin " + ordinal(*slot) + " Parameter " + ordinal(*parameter);
                }
            }
        }
    }
    return std::string(parts.back());
}

std::optional<std::string> fullPath(std::string_view control, std::string_view channelPath) {
    if (control.empty()) return std::nullopt;
    if (control.front() == '/') return std::string(control);
    if (channelPath.empty()) return std::nullopt;
    std::string path(channelPath);
    path += '/';
    path += control;
    return path;
}

}  // namespace veldrin::UAControlLabel
