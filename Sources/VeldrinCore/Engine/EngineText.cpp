#include "VeldrinCore/Engine/EngineText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <utility>

namespace veldrin {

namespace {

std::string lowercased(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

struct OutputIconRule {
    std::array<std::string_view, 2> words;  // an empty word matches nothing
    std::string_view symbol;
};

// Tested in order; the first hit decides ("AirPods" must win over "headphones").
constexpr std::array<OutputIconRule, 5> kOutputIconRules{{
    {{"airpods", ""}, "airpods"},
    {{"headphone", "phones"}, "headphones"},
    {{"display", "tv"}, "display"},
    {{"airplay", ""}, "airplayaudio"},
    {{"homepod", ""}, "homepod.fill"},
}};

}  // namespace

std::string toggleText(std::string_view parameter, std::string_view label, bool isOn) {
    if (parameter.ends_with("Mute")) return isOn ? "Muted" : "Unmuted";
    constexpr std::string_view kOffSuffix = " Off";
    if (parameter.ends_with("/Bypass") && label.ends_with(kOffSuffix)) {
        // A bypass that is on means the processing is off.
        std::string text(label.substr(0, label.size() - kOffSuffix.size()));
        return text + (isOn ? " Off" : " On");
    }
    return std::string(label) + (isOn ? " On" : " Off");
}

std::string outputIcon(std::string_view name) {
    const std::string lower = lowercased(name);
    for (const auto& rule : kOutputIconRules) {
        for (const auto word : rule.words) {
            if (!word.empty() && lower.find(word) != std::string::npos) {
                return std::string(rule.symbol);
            }
        }
    }
    return "hifispeaker.fill";
}

std::string stepText(double step) {
    const double percent = std::round(std::abs(step) * 100);
    // Steps are finite in a valid configuration; anything else reads as 0 rather than
    // converting an out-of-range double.
    const long long whole = std::isfinite(percent) && percent < 1e15 ? std::llround(percent) : 0;
    return std::string(step > 0 ? "Up " : "Down ") + std::to_string(whole) + "%";
}

}  // namespace veldrin
