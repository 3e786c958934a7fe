#include "VeldrinCore/Foundation/TextEquality.h"

#include <algorithm>
#include <functional>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin::text {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool equal(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // ASCII text is already in its canonical form, so different ASCII bytes differ as text.
    if (isAscii(a) && isAscii(b)) return false;
    return canonicallyEqual(a, b);
}

std::size_t hash(std::string_view text) {
    if (isAscii(text)) return std::hash<std::string_view>{}(text);
    return std::hash<std::string>{}(canonicalForm(text));
}

}  // namespace veldrin::text
