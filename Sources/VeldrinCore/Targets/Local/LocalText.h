#pragma once

#include <string>
#include <string_view>

namespace veldrin::localtext {

// `text` without white space and line ends at either end.
std::string trimmingWhitespaceAndLineEnds(std::string_view text);

// True when the whole of `text` reads as a finite number the way the C library reads one in
// the C locale: an optional sign, then decimal digits with an optional fraction and exponent,
// or a hexadecimal floating-point form. Leading white space or anything left over fails.
bool readsAsNumber(std::string_view text, double& number);

// `text` between typographic double quotation marks.
std::string quoted(std::string_view text);

}  // namespace veldrin::localtext
