#include "VeldrinCore/Drivers/ScreenText.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

namespace {

constexpr char kFirstPrintable = 32;
constexpr char kLastPrintable = 126;

bool isPrintableASCII(char c) {
    return c >= kFirstPrintable && c <= kLastPrintable;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string screenText(std::string_view text, std::size_t limit) {
    // Percentages and most names are plain ASCII already: no Unicode work for them.
    if (std::all_of(text.begin(), text.end(), isPrintableASCII)) {
        return std::string(text.substr(0, limit));
    }
    std::string replaced(text);
    replaceAll(replaced, "\u2212", "-");
    replaceAll(replaced, "\u00B7", "-");
    replaceAll(replaced, "\u2026", "...");
    std::string folded = text::foldDiacriticsAndWidth(replaced);
    std::erase_if(folded, [](char c) { return !isPrintableASCII(c); });
    if (folded.size() > limit) folded.resize(limit);
    return folded;
}

std::string percentText(int value) {
    const double clamped = std::clamp(value, 0, 127);
    return std::to_string(std::lround(clamped / 127.0 * 100.0)) + "%";
}

}  // namespace veldrin
