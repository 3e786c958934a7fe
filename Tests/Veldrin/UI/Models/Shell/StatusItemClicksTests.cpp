#include "Veldrin/UI/Models/Shell/StatusItemClicks.h"

#include <gtest/gtest.h>

namespace veldrin::status_item_clicks_tests {
namespace {

using Outcome = StatusItemClicks::Outcome;

TEST(StatusItemClicks, DecidesWhatAClickDoes) {
    const struct {
        const char* name;
        StatusItemClicks::Click click;
        StatusItemClicks::Situation situation;
        Outcome outcome;
    } cases[] = {
        {"right click",
         {true, false},
         {true, false, false, 10, std::nullopt},
         Outcome::showAppMenu},
        {"ctrl click", {false, true}, {false, true, true, 10, 9.9}, Outcome::showAppMenu},
        {"panel shown", {}, {true, true, true, 10, std::nullopt}, Outcome::closePanel},
        {"every engine windowed", {}, {false, true, true, 10, std::nullopt}, Outcome::raiseWindows},
        {"every engine windowed, none shown",
         {},
         {false, true, false, 10, std::nullopt},
         Outcome::showPanel},
        {"just after the panel closed itself",
         {},
         {false, false, false, 10, 9.8},
         Outcome::nothing},
        {"exactly 0.25 s after", {}, {false, false, false, 10.25, 10.0}, Outcome::nothing},
        {"just over 0.25 s after", {}, {false, false, false, 10.26, 10.0}, Outcome::showPanel},
        {"never closed itself", {}, {false, false, false, 0.1, std::nullopt}, Outcome::showPanel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusItemClicks::outcome(c.click, c.situation), c.outcome) << c.name;
    }
}

}  // namespace
}  // namespace veldrin::status_item_clicks_tests
