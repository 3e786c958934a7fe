#include "Veldrin/UI/Models/Common/TwisterSwatch.h"

#include <gtest/gtest.h>

namespace veldrin::twister_swatch_tests {
namespace {

using Fill = TwisterSwatch::Drawing::Fill;

TEST(TwisterSwatch, NoValueIsARingOffIsABlackDiscAndAColourIsAPlainDisc) {
    const auto none = TwisterSwatch::drawing(std::nullopt, 12);
    EXPECT_EQ(none.fill, Fill::none);
    EXPECT_EQ(none.strokeWidth, 1);
    EXPECT_EQ(none.x, 1);
    EXPECT_EQ(none.diameter, 10);

    const auto off = TwisterSwatch::drawing(0, 12);
    EXPECT_EQ(off.fill, Fill::black);
    EXPECT_EQ(off.strokeWidth, 0.5);

    const auto blue = TwisterSwatch::drawing(1, 12);
    EXPECT_EQ(blue.fill, Fill::color);
    EXPECT_EQ(blue.strokeWidth, 0);
    EXPECT_EQ(blue.color, TwisterSwatch::drawing(126, 12).color);
    EXPECT_EQ(TwisterSwatch::drawing(127, 12).color, TwisterSwatch::drawing(126, 12).color);
    EXPECT_EQ(TwisterSwatch::drawing(-5, 12).color, blue.color);
}

TEST(TwisterSwatch, TheMenuListsNoneOffAndTheNamedColoursWithTheCurrentTicked) {
    const auto entries = TwisterSwatch::menu(std::nullopt);
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_EQ(entries[0], (TwisterSwatch::MenuEntry{"None", std::nullopt, true}));
    EXPECT_EQ(entries[1], (TwisterSwatch::MenuEntry{"Off", 0, false}));
    EXPECT_EQ(entries[2], (TwisterSwatch::MenuEntry{"Blue", 1, false}));
    EXPECT_EQ(entries[16], (TwisterSwatch::MenuEntry{"Violet", 119, false}));

    const auto yellow = TwisterSwatch::menu(64);
    for (const auto& entry : yellow)
        EXPECT_EQ(entry.checked, entry.title == "Yellow") << entry.title;
    const auto off = TwisterSwatch::menu(0);
    for (const auto& entry : off) EXPECT_EQ(entry.checked, entry.title == "Off") << entry.title;
}

}  // namespace
}  // namespace veldrin::twister_swatch_tests
