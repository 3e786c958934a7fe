#include "VeldrinCore/Targets/Local/LocalText.h"

#include <charconv>
#include <cmath>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin::localtext {

namespace {

// Line ends in UTF-8: LF, VT, FF, CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
bool stripLineEnd(std::string_view& text, bool fromFront) {
    static constexpr std::string_view ends[] = {"\n",     "\v",     "\f",    "\r",
                                                "\u0085", "\u2028", "\u2029"};
    for (auto end : ends) {
        if (fromFront && text.starts_with(end)) {
            text.remove_prefix(end.size());
            return true;
        }
        if (!fromFront && text.ends_with(end)) {
            text.remove_suffix(end.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::string trimmingWhitespaceAndLineEnds(std::string_view text) {
    std::string current(text);
    while (true) {
        std::string trimmed = text::trimmingWhitespace(current);
        std::string_view view(trimmed);
        bool stripped = false;
        while (stripLineEnd(view, true)) stripped = true;
        while (stripLineEnd(view, false)) stripped = true;
        if (!stripped) return trimmed;
        current = std::string(view);
    }
}

bool readsAsNumber(std::string_view text, double& number) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    auto format = std::chars_format::general;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        format = std::chars_format::hex;
        text.remove_prefix(2);
    }
    // from_chars takes no sign of its own here, so "+-1" and "--1" fail as strtod fails.
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return false;
    }
    number = negative ? -value : value;
    return true;
}

std::string quoted(std::string_view text) {
    return "\u201C" + std::string(text) + "\u201D";
}

}  // namespace veldrin::localtext
