#include <gtest/gtest.h>

#include <optional>

#include "Support/JsonTesting.h"
#include "VeldrinCore/Model/ShiftButton.h"

namespace veldrin::test::shift_button_tests {
namespace {

TEST(ShiftButton, Label) {
    EXPECT_EQ((ShiftButton{4, 7, false}).label(), "Ch 4 \u00B7 CC 7");
    EXPECT_EQ((ShiftButton{10, 36, true}).label(), "Ch 10 \u00B7 Note 36");
}

TEST(ShiftButton, TwisterSideButton) {
    const struct {
        ShiftButton button;
        std::optional<int> side;
    } cases[] = {
        {{4, 8, false}, 0},
        {{4, 13, false}, 5},
        {{4, 14, false}, 0},
        {{4, 31, false}, 5},
        {{4, 32, false}, std::nullopt},
        {{4, 7, false}, std::nullopt},
        {{4, 8, true}, std::nullopt},
        {{3, 8, false}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.label());
        EXPECT_EQ(c.button.twisterSideButton(4), c.side);
    }
}

TEST(ShiftButton, BehaviorTable) {
    EXPECT_EQ(allCases<ShiftButton::Behavior>(),
              (std::vector{ShiftButton::Behavior::toggles, ShiftButton::Behavior::follows}));
    EXPECT_EQ(label(ShiftButton::Behavior::toggles), "Each press toggles Shift");
    EXPECT_EQ(label(ShiftButton::Behavior::follows), "Shift follows the button");
}

TEST(ShiftButton, JsonIsStrict) {
    const ShiftButton button{10, 36, true, ShiftButton::Behavior::follows};
    const auto json =
        Json::parse(R"({"channel":10,"number":36,"isNote":true,"behavior":"follows"})");
    EXPECT_EQ(toJson(button), json);
    EXPECT_EQ(fromJson<ShiftButton>(json), button);
    for (const char* bad : {
             R"({"channel":10,"number":36,"isNote":true})",
             R"({"channel":10,"number":36,"isNote":true,"behavior":"Toggles"})",
             R"({"channel":10,"number":36,"isNote":1,"behavior":"toggles"})",
             R"({"channel":"10","number":36,"isNote":true,"behavior":"toggles"})",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(decodingFailure<ShiftButton>(bad).has_value());
    }
}

}  // namespace
}  // namespace veldrin::test::shift_button_tests
