#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin::test::text_tests {
namespace {

using namespace std::string_literals;

const std::string kReplacement = "\uFFFD";

TEST(Text, CanonicalEqualityTreatsEquivalentSpellingsAsOneText) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"precomposed and combining accent", "Caf\u00E9", "Cafe\u0301", true},
        {"angstrom sign and ring letter", "\u212B", "\u00C5", true},
        {"combining marks in either order", "q\u0307\u0323", "q\u0323\u0307", true},
        {"Hangul syllable and its jamo", "\uAC00", "\u1100\u1161", true},
        {"empty texts", "", "", true},
        {"ligature is only compatibility-equal", "\uFB01", "fi", false},
        {"accent matters", "\u00E9", "e", false},
        {"case matters", "a", "A", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::canonicallyEqual(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(text::canonicallyEqual(c.b, c.a), c.equal) << c.name;
    }
    EXPECT_EQ(text::canonicalForm("Cafe\u0301"), "Caf\u00E9");
}

TEST(Text, TrimsSpaceSeparatorsAndTabsButNotLineBreaks) {
    struct Case {
        std::string input;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {" \tKnob 1 \t", "Knob 1"},
        {"\u00A0\u3000Name\u2003", "Name"},  // no-break, ideographic and em spaces are Zs
        {"inner  spaces stay", "inner  spaces stay"},
        {"\nName\r\n", "\nName\r\n"},
        {"\u2028Name\u2029", "\u2028Name\u2029"},  // line and paragraph separators
        {"\u200BName", "\u200BName"},              // zero-width space is a format character
        {" \t \u00A0", ""},
        {"", ""},
        {" \xFF ", "\xFF"},  // an ill-formed byte is kept as text
        {"e\u0301 ", "e\u0301"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::trimmingWhitespace(c.input), c.trimmed) << c.input;
    }
}

TEST(Text, FoldingDropsDiacriticsAndWidthAndTheKeyAlsoCase) {
    struct Case {
        std::string input;
        std::string withoutDiacritics;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"Caf\u00E9", "Cafe", "cafe"},
        {"Cafe\u0301", "Cafe", "cafe"},
        {"\uFF23\uFF41\uFF46\uFF45", "Cafe", "cafe"},  // full-width letters
        {"\u00C5ngstr\u00F6m", "Angstrom", "angstrom"},
        {"\uFB01le", "file", "file"},
        {"Stra\u00DFe", "Stra\u00DFe", "strasse"},
        {"STRASSE", "STRASSE", "strasse"},
        {"\u0130stanbul", "Istanbul", "istanbul"},
        {"\u01C5", "Dz", "dz"},
        {"\u2122", "TM", "tm"},
        {"\uD55C\uAD6D", "\uD55C\uAD6D", "\uD55C\uAD6D"},  // Hangul comes back composed
        {"\u00D8", "\u00D8", "\u00F8"},                    // a letter of its own, not an accent
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::foldDiacriticsAndWidth(c.input), c.withoutDiacritics) << c.input;
        EXPECT_EQ(text::foldingKey(c.input), c.key) << c.input;
    }
}

TEST(Text, LocalizedStandardCompareOrdersNumbersByValueAndIgnoresCase) {
    struct Case {
        std::string a;
        std::string b;
        std::weak_ordering order;
    };
    const std::vector<Case> cases = {
        {"Knob 2", "Knob 10", std::weak_ordering::less},
        {"Knob 10", "Knob 9", std::weak_ordering::greater},
        {"file2.json", "file10.json", std::weak_ordering::less},
        {"knob 2", "KNOB 2", std::weak_ordering::equivalent},
        {"\uFF2Bnob", "Knob", std::weak_ordering::equivalent},  // width ignored
        {"a", "B", std::weak_ordering::less},
        {"Bank 1", "bank 2", std::weak_ordering::less},
        {"e", "\u00E9", std::weak_ordering::less},  // accents still count
        {"Caf\u00E9", "Cafe\u0301", std::weak_ordering::equivalent},
        {"", "a", std::weak_ordering::less},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(text::localizedStandardCompare(c.a, c.b, "en") == c.order)
            << c.a << " / " << c.b;
    }
}

// Case goes, accents stay, and digits compare one by one (no numeric runs).
TEST(Text, LocalizedCaseInsensitiveCompareIgnoresCaseOnly) {
    struct Case {
        std::string a;
        std::string b;
        std::weak_ordering order;
    };
    for (const Case& c :
         std::vector<Case>{{"alpha", "ALPHA", std::weak_ordering::equivalent},
                           {"a", "B", std::weak_ordering::less},
                           {"e", "\u00E9", std::weak_ordering::less},
                           {"Knob 10", "Knob 9", std::weak_ordering::less},
                           {"Mixer & Co", "mixer & co", std::weak_ordering::equivalent}}) {
        EXPECT_TRUE(text::localizedCaseInsensitiveCompare(c.a, c.b, "en") == c.order)
            << c.a << " / " << c.b;
    }
    // Numeric collation of the other compare is kept apart.
    EXPECT_TRUE(text::localizedStandardCompare("Knob 10", "Knob 9", "en") > 0);
}

TEST(Text, LocalizedStandardCompareFollowsTheLocaleAndSortsStably) {
    // Swedish puts "ä" after "z"; German sorts it with "a".
    EXPECT_TRUE(text::localizedStandardCompare("\u00E4", "z", "sv") > 0);
    EXPECT_TRUE(text::localizedStandardCompare("\u00E4", "z", "de") < 0);

    std::vector<std::string> names = {"Light 10", "light 2", "Desk", "Light 2", "Light 1"};
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return text::localizedStandardCompare(a, b, "en") < 0;
    });
    EXPECT_EQ(names,
              (std::vector<std::string>{"Desk", "Light 1", "light 2", "Light 2", "Light 10"}));
}

TEST(Text, LocalizedStandardCompareIgnoresCaseUnderThePosixLocaleToo) {
    // LANG=C makes ICU's default locale en_US_POSIX, whose own rules put "Z" before "a".
    for (const char* locale : {"en_US_POSIX", "c"}) {
        EXPECT_TRUE(text::localizedStandardCompare("lamp 2", "Lamp 10", locale) < 0) << locale;
        EXPECT_TRUE(text::localizedStandardCompare("Zone", "attic", locale) > 0) << locale;
        EXPECT_TRUE(text::localizedStandardCompare("Lamp", "lamp", locale) == 0) << locale;
    }
}

TEST(Text, UppercasingFollowsUnicodeNotBytes) {
    EXPECT_EQ(text::uppercased("k"), "K");
    EXPECT_EQ(text::uppercased("é"), "É");
    EXPECT_EQ(text::uppercased("straße"), "STRASSE");
    EXPECT_EQ(text::uppercased("§1"), "§1");
    EXPECT_EQ(text::uppercased("a\xFF"), "A\xEF\xBF\xBD") << "ill-formed bytes become U+FFFD";
}

TEST(Text, RepairedUtf8ReplacesEachIllFormedSubpartAndKeepsValidText) {
    struct Case {
        const char* name;
        std::string input;
        std::string repaired;
    };
    const std::vector<Case> cases = {
        {"valid text", "Knob \u00E9 \U0001F600", "Knob \u00E9 \U0001F600"},
        {"embedded NUL", "a\0b"s, "a\0b"s},
        {"a lone 0xFF", "\xFF", kReplacement},
        {"a stray continuation byte", "a\x80z", "a" + kReplacement + "z"},
        {"a sequence cut at the end", "a\xE2\x82", "a" + kReplacement},
        {"a sequence cut by ASCII", "\xE2\x82X", kReplacement + "X"},
        {"an overlong slash", "\xC0\xAF", kReplacement + kReplacement},
        {"an encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80",
         kReplacement + kReplacement + kReplacement + kReplacement},
        {"an encoded U+FFFD stays", "\xEF\xBF\xBD", kReplacement},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::repairedUtf8(c.input), c.repaired) << c.name;
    }
    const std::vector<std::uint8_t> bytes = {0x61, 0xFF, 0x62};
    EXPECT_EQ(text::repairedUtf8(bytes), "a" + kReplacement + "b");
}

TEST(Text, RepairedUtf8OfArbitraryBytesIsValidForEveryHelper) {
    std::mt19937 random(7);  // fixed seed: the same bytes on every run
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<std::size_t>(round % 40), '\0');
        for (auto& b : bytes) b = static_cast<char>(byte(random));
        const std::string repaired = text::repairedUtf8(bytes);
        ASSERT_EQ(text::repairedUtf8(repaired), repaired);  // nothing left to repair
        // The other helpers take such text without failing and give valid UTF-8.
        EXPECT_EQ(text::repairedUtf8(text::foldingKey(bytes)), text::foldingKey(bytes));
        EXPECT_EQ(text::repairedUtf8(text::canonicalForm(bytes)), text::canonicalForm(bytes));
        EXPECT_TRUE(text::canonicallyEqual(bytes, bytes));
        (void)text::trimmingWhitespace(bytes);
        (void)text::localizedStandardCompare(bytes, repaired, "en");
    }
}

}  // namespace
}  // namespace veldrin::test::text_tests
