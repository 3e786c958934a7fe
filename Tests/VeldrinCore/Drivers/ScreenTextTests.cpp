#include <gtest/gtest.h>

#include <string>

#include "VeldrinCore/Drivers/ScreenText.h"

namespace veldrin::test::screen_text_tests {
namespace {

TEST(ScreenTextTest, FoldsReplacesDropsAndCutsForAnASCIIScreen) {
    struct Case {
        const char* text;
        std::size_t limit;
        const char* shown;
    };
    const Case cases[] = {
        {"Gain \u00B7 \u22123 dB", 9, "Gain - -3"},
        {"Wait\u2026", 32, "Wait..."},
        {"Caf\u00E9 Cr\u00E8me", 32, "Cafe Creme"},
        {"\uFF21\uFF22\uFF23", 32, "ABC"},  // full-width letters
        {"Mic \U0001F3A4 1", 32, "Mic  1"},
        {"Tab\there", 32, "Tabhere"},
        {"\u65E5\u672C", 32, ""},
        {"0123456789012345678901234567890123456789", 32, "01234567890123456789012345678901"},
        {"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", 9, "eeeeeeeee"},
    };
    for (const auto& c : cases) EXPECT_EQ(screenText(c.text, c.limit), c.shown) << c.text;
}

TEST(ScreenTextTest, PercentagesOfRawValuesAreRounded) {
    EXPECT_EQ(percentText(0), "0%");
    EXPECT_EQ(percentText(64), "50%");  // 50.39
    EXPECT_EQ(percentText(127), "100%");
    EXPECT_EQ(percentText(254), "100%");
}

}  // namespace
}  // namespace veldrin::test::screen_text_tests
