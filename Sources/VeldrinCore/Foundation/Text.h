#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Unicode rules for the UTF-8 texts of the model. Texts are compared, trimmed, folded and
// sorted only through these helpers, never byte by byte, so that canonically equivalent
// spellings ("é" as one character or as "e" plus a combining accent) behave as one text.
namespace veldrin::text {

// The canonical composed form (NFC) of `text`.
std::string canonicalForm(std::string_view text);

// True when the two texts are canonically equivalent (equal after NFC normalisation).
bool canonicallyEqual(std::string_view a, std::string_view b);

// True for the whitespace that trimming removes: space separators (Zs) and the tab.
// Line breaks are not whitespace here.
bool isWhitespace(char32_t character);

// `text` without leading and trailing whitespace (see `isWhitespace`).
std::string trimmingWhitespace(std::string_view text);

// `text` with diacritics dropped and compatibility forms (full-width letters, ligatures)
// replaced by their plain equivalents, letter case kept: "Ｃａｆé" gives "Cafe".
std::string foldDiacriticsAndWidth(std::string_view text);

// A key for comparing texts while ignoring case, diacritics and width: two texts whose keys
// are equal read as the same to a user. "Straße", "STRASSE" and "strasse" share a key.
std::string foldingKey(std::string_view text);

// The order of names in the file manager: letter case is ignored, runs of digits compare by
// their numeric value ("Knob 2" before "Knob 10"), and the rules of `locale` apply (an ICU
// locale id such as "de" or "en_US"; empty means the user's locale). Texts that differ only
// in case compare as equivalent.
std::weak_ordering localizedStandardCompare(std::string_view a, std::string_view b,
                                            const std::string& locale = {});

// The order of names in a list that ignores letter case (but not accents), by the rules of
// `locale` (empty means the user's locale); digits compare one by one.
std::weak_ordering localizedCaseInsensitiveCompare(std::string_view a, std::string_view b,
                                                   const std::string& locale = {});

// `text` in upper case by the root locale's rules ("straße" gives "STRASSE"); ill-formed
// UTF-8 is repaired first.
std::string uppercased(std::string_view text);

// The first `count` user-perceived characters (grapheme clusters) of `text`; the whole text
// when it has no more.
std::string prefix(std::string_view text, std::size_t count);

// `bytes` as valid UTF-8: every ill-formed sequence (each maximal invalid subpart) becomes
// U+FFFD, so text from a peer or a file can be used safely.
std::string repairedUtf8(std::string_view bytes);
std::string repairedUtf8(std::span<const std::uint8_t> bytes);

}  // namespace veldrin::text
