#include "VeldrinCore/Foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>

namespace veldrin::text {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// ICU measures texts in 32-bit lengths. Longer texts (far beyond any name or label) skip
// the ICU steps instead of being cut short.
bool fitsIcu(std::string_view text) {
    return text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// Ill-formed bytes become U+FFFD on the way in.
icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// Applies one of ICU's built-in normalisers; a failure (which only an ICU data problem
// can cause) leaves the text as it was.
using NormalizerGetter = const icu::Normalizer2* (*)(UErrorCode&);

icu::UnicodeString normalize(NormalizerGetter getter, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = getter(status);
    if (U_FAILURE(status) || normalizer == nullptr) return text;
    icu::UnicodeString result = normalizer->normalize(text, status);
    return U_FAILURE(status) ? text : result;
}

const icu::Normalizer2* nfc(UErrorCode& status) {
    return icu::Normalizer2::getNFCInstance(status);
}
const icu::Normalizer2* nfd(UErrorCode& status) {
    return icu::Normalizer2::getNFDInstance(status);
}
const icu::Normalizer2* nfkd(UErrorCode& status) {
    return icu::Normalizer2::getNFKDInstance(status);
}
const icu::Normalizer2* nfkcCaseFold(UErrorCode& status) {
    return icu::Normalizer2::getNFKCCasefoldInstance(status);
}

// Drops the non-spacing marks (accents, cedillas, ...) of a decomposed text.
icu::UnicodeString withoutNonSpacingMarks(const icu::UnicodeString& decomposed) {
    icu::UnicodeString result;
    const char16_t* units = decomposed.getBuffer();
    const std::int32_t length = decomposed.length();
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT(units, i, length, c);
        if (u_charType(c) != U_NON_SPACING_MARK) result.append(c);
    }
    return result;
}

std::weak_ordering toWeakOrdering(int comparison) {
    if (comparison < 0) return std::weak_ordering::less;
    if (comparison > 0) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

// The locale whose collation rules apply. The POSIX locale (what ICU makes of LANG=C) orders
// every capital before every small letter, which would break "case is ignored"; the root rules
// stand in for it.
icu::Locale collationLocale(const std::string& locale) {
    const icu::Locale requested =
        locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    const std::string variant = requested.getVariant();
    if (variant == "POSIX" || std::string(requested.getName()) == "c")
        return icu::Locale::getRoot();
    return requested;
}

// One collator per locale and numeric choice, made on first use: numeric runs by value when
// asked, and secondary strength so that case (and width) differences don't count but accents
// do.
const icu::Collator* numericCollator(const std::string& locale, bool numeric = true) {
    static std::map<std::pair<std::string, bool>, std::unique_ptr<icu::Collator>> collators;
    auto& collator = collators[{locale, numeric}];
    if (collator) return collator.get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale rules = collationLocale(locale);
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(rules, status));
    if (U_FAILURE(status) || !made) return nullptr;
    made->setAttribute(UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, status);
    made->setStrength(icu::Collator::SECONDARY);
    if (U_FAILURE(status)) return nullptr;
    collator = std::move(made);
    return collator.get();
}

// `a` against `b` by the collator of `locale` (secondary strength); by folding keys where
// ICU cannot take the texts.
std::weak_ordering collatedCompare(std::string_view a, std::string_view b,
                                   const std::string& locale, bool numeric) {
    const icu::Collator* collator =
        fitsIcu(a) && fitsIcu(b) ? numericCollator(locale, numeric) : nullptr;
    if (collator != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator->compareUTF8(
            icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
            icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
        if (U_SUCCESS(status)) return toWeakOrdering(result);
    }
    return toWeakOrdering(foldingKey(a).compare(foldingKey(b)));
}

}  // namespace

std::string canonicalForm(std::string_view text) {
    if (!fitsIcu(text)) return repairedUtf8(text);
    return toUtf8(normalize(nfc, toUnicode(text)));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return canonicalForm(a) == canonicalForm(b);
}

bool isWhitespace(char32_t character) {
    return character == U'\t' || u_charType(static_cast<UChar32>(character)) == U_SPACE_SEPARATOR;
}

std::string trimmingWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    std::size_t start = length;  // first byte of the first character kept
    std::size_t end = 0;         // one past the last character kept
    std::size_t i = 0;
    while (i < length) {
        const std::size_t characterStart = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);  // an ill-formed sequence gives c < 0: kept as text
        if (c >= 0 && isWhitespace(static_cast<char32_t>(c))) continue;
        if (start == length) start = characterStart;
        end = i;
    }
    if (start >= end) return {};
    return std::string(text.substr(start, end - start));
}

std::string foldDiacriticsAndWidth(std::string_view text) {
    if (!fitsIcu(text)) return repairedUtf8(text);
    const auto decomposed = normalize(nfkd, toUnicode(text));
    return toUtf8(normalize(nfc, withoutNonSpacingMarks(decomposed)));
}

std::string foldingKey(std::string_view text) {
    if (!fitsIcu(text)) return repairedUtf8(text);
    // NFKC_Casefold folds case and width in one closed step; the accents it composed are
    // then split off and dropped.
    const auto caseFolded = normalize(nfkcCaseFold, toUnicode(text));
    const auto decomposed = normalize(nfd, caseFolded);
    return toUtf8(normalize(nfc, withoutNonSpacingMarks(decomposed)));
}

std::string uppercased(std::string_view text) {
    if (!fitsIcu(text)) return repairedUtf8(text);
    icu::UnicodeString unicode = toUnicode(text);
    unicode.toUpper(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::weak_ordering localizedStandardCompare(std::string_view a, std::string_view b,
                                            const std::string& locale) {
    return collatedCompare(a, b, locale, true);
}

std::weak_ordering localizedCaseInsensitiveCompare(std::string_view a, std::string_view b,
                                                   const std::string& locale) {
    return collatedCompare(a, b, locale, false);
}

std::string repairedUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t length = bytes.size();
    std::string repaired;
    bool foundIllFormed = false;
    std::size_t copied = 0;  // bytes before this offset are in `repaired` already
    std::size_t i = 0;
    while (i < length) {
        const std::size_t sequenceStart = i;
        UChar32 c;
        U8_NEXT(data, i, length, c);  // consumes one maximal ill-formed subpart when c < 0
        if (c >= 0) continue;
        if (!foundIllFormed) repaired.reserve(length + 2);
        foundIllFormed = true;
        repaired.append(bytes.substr(copied, sequenceStart - copied));
        repaired.append(kReplacementCharacter);
        copied = i;
    }
    if (!foundIllFormed) return std::string(bytes);
    repaired.append(bytes.substr(copied));
    return repaired;
}

std::string repairedUtf8(std::span<const std::uint8_t> bytes) {
    return repairedUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string prefix(std::string_view text, std::size_t count) {
    if (!fitsIcu(text)) return std::string(text);
    const icu::UnicodeString unicode = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) return toUtf8(unicode.tempSubString(0, 0));
    characters->setText(unicode);
    std::int32_t end = characters->first();
    for (std::size_t taken = 0; taken < count; ++taken) {
        const std::int32_t next = characters->next();
        if (next == icu::BreakIterator::DONE) break;
        end = next;
    }
    return toUtf8(unicode.tempSubString(0, end));
}

}  // namespace veldrin::text
