#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Platform/SystemRandomSource.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Foundation/ClockSeededRandom.h"

namespace veldrin::test {
namespace {

// Two generators made at the same moment (as two engines at launch are) still give different
// identifiers, unlike generators seeded from the same clock reading.
TEST(SystemRandomSource, SourcesMadeTogetherGiveDifferentVersion4Identifiers) {
    SystemRandomSource first;
    SystemRandomSource second;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        for (SystemRandomSource* source : {&first, &second}) {
            const std::string text = source->uuid().uuidString();
            EXPECT_EQ(text[14], '4') << text;
            EXPECT_TRUE(seen.insert(text).second) << text;
        }
    }

    ManualScheduler clock;
    ClockSeededRandom a(clock);
    ClockSeededRandom b(clock);
    EXPECT_EQ(a.uuid(), b.uuid());  // why the app must not use it
}

}  // namespace
}  // namespace veldrin::test
