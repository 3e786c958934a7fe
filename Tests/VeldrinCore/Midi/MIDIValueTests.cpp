#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "VeldrinCore/Midi/MIDIValue.h"

namespace veldrin::test::midi_value_tests {
namespace {

TEST(MIDIValue, ConvertsEveryDoubleToA7BitValue) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double level;
        int expected;
    };
    const std::vector<Case> cases{
        {0.5, 64},  // 63.5 rounds half away from zero
        {0.25, 32},
        {0.003, 0},  // below 1/254
        {0.004, 1},
        {1.0, 127},
        {1.5, 127},
        {-0.2, 0},
        {0.0, 0},
        {-0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, 0},
        {-inf, 0},
        {std::numeric_limits<double>::max(), 127},
        {std::numeric_limits<double>::lowest(), 0},
        {std::numeric_limits<double>::denorm_min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(MIDIValue::cc(c.level), c.expected);
    }
}

TEST(MIDIValue, GivesBackEveryValueDividedBy127) {
    for (int value = 0; value <= 127; ++value) {
        EXPECT_EQ(MIDIValue::cc(value / 127.0), value);
    }
}

}  // namespace
}  // namespace veldrin::test::midi_value_tests
