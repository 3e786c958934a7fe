#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldrin {

// Replaces names in a text by others in one pass over the original text: at each place the
// longest name that stands there as a whole name is replaced, and the text that replaced it is
// never searched again. A whole name is not part of a longer word: a letter, digit or
// combining mark right before or after it that continues its own first or last character
// makes it a part ("Mic" is not replaced in "Microphone" or "Mic2"). Matching is exact and
// case-sensitive; empty names are ignored.
class WholeNameReplacer {
  public:
    // `replacements`: each name and the text that takes its place.
    explicit WholeNameReplacer(const std::map<std::string, std::string>& replacements);

    std::string apply(std::string_view text) const;

  private:
    // Names by their first byte, longest first.
    std::array<std::vector<std::pair<std::string, std::string>>, 256> byFirstByte_;
};

}  // namespace veldrin
