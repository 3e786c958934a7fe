#include "VeldrinCore/Sharing/WholeNameReplacer.h"

#include <algorithm>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace veldrin {

namespace {

// A character that continues a word: a letter, a digit, a combining mark or "_". Bytes that
// are not UTF-8 count as breaks.
bool continuesWord(UChar32 c) {
    if (c < 0) return false;
    return c == '_' || u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

// The code point that starts at `at`, or a negative value for bytes that are not UTF-8 (and
// at the end).
UChar32 codePointAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return -1;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto i = static_cast<std::int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    return c;
}

// The code point that ends right before `at`, or a negative value (also at the start).
UChar32 codePointBefore(std::string_view text, std::size_t at) {
    if (at == 0) return -1;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto i = static_cast<std::int32_t>(at);
    UChar32 c = 0;
    U8_PREV(bytes, 0, i, c);
    return c;
}

// Whether `name`, found at `at` in `text`, stands there as a whole name.
bool isWholeName(std::string_view text, std::size_t at, std::string_view name) {
    const std::size_t end = at + name.size();
    const bool joinsBefore =
        continuesWord(codePointBefore(text, at)) && continuesWord(codePointAt(name, 0));
    const bool joinsAfter =
        continuesWord(codePointAt(text, end)) && continuesWord(codePointBefore(name, name.size()));
    return !joinsBefore && !joinsAfter;
}

// The length in bytes of the UTF-8 sequence that starts at `at` (1 for a stray byte).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto i = static_cast<std::int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    return static_cast<std::size_t>(i) - at;
}

}  // namespace

WholeNameReplacer::WholeNameReplacer(const std::map<std::string, std::string>& replacements) {
    for (const auto& [name, replacement] : replacements) {
        if (name.empty()) continue;
        byFirstByte_[static_cast<std::uint8_t>(name.front())].emplace_back(name, replacement);
    }
    for (auto& candidates : byFirstByte_) {
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
    }
}

std::string WholeNameReplacer::apply(std::string_view text) const {
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto& candidates = byFirstByte_[static_cast<std::uint8_t>(text[at])];
        const auto match =
            std::find_if(candidates.begin(), candidates.end(), [&](const auto& candidate) {
                const std::string& name = candidate.first;
                return text.compare(at, name.size(), name) == 0 && isWholeName(text, at, name);
            });
        if (match != candidates.end()) {
            result += match->second;
            at += match->first.size();
            continue;
        }
        const std::size_t length = sequenceLength(text, at);
        result.append(text.substr(at, length));
        at += length;
    }
    return result;
}

}  // namespace veldrin
