#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veldrin {

// A text as a controller's ASCII screen can show it: the minus sign "−" and the middle dot "·"
// become "-", the ellipsis "…" becomes "...", diacritics and width are folded away ("é" reads
// "e", a full-width "Ａ" reads "A"), every character outside 32–126 is dropped, and what remains
// is cut after `limit` characters. Each character of the result is one byte on the wire.
std::string screenText(std::string_view text, std::size_t limit);

// A raw value 0–127 as a percentage, "0%" … "100%" (halves round away from zero).
std::string percentText(int value);

}  // namespace veldrin
