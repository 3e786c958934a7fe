#include <gtest/gtest.h>

#include "VeldrinCore/Model/TargetStatus.h"

namespace veldrin::target_status_tests {
namespace {

TEST(TargetStatus, TextsCompareAsUnicodeText) {
    const auto precomposed = TargetStatus::info("Caf\u00E9 offline");
    const auto decomposed = TargetStatus::info("Cafe\u0301 offline");
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_NE(precomposed, TargetStatus::error("Caf\u00E9 offline"));
    EXPECT_NE(precomposed, TargetStatus::info("Cafe offline"));
}

}  // namespace
}  // namespace veldrin::target_status_tests
