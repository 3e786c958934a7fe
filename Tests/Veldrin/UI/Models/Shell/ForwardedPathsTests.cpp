#include "Veldrin/UI/Models/Shell/ForwardedPaths.h"

#include <gtest/gtest.h>

namespace veldrin::forwarded_paths_tests {
namespace {

TEST(ForwardedPaths, CarriesAbsolutePathsInOrderAndLeavesOutTheRest) {
    const std::vector<std::string> paths{"/home/u/a.veldrin", "relative.veldrin",
                                         "/home/u/with\nbreak", "", "/home/u/b c.json"};
    const auto message = ForwardedPaths::encode(paths);
    EXPECT_EQ(ForwardedPaths::decode(message),
              (std::vector<std::string>{"/home/u/a.veldrin", "/home/u/b c.json"}));
    // A hand-made message is held to the same rules.
    EXPECT_EQ(ForwardedPaths::decode("../etc/passwd\n/ok\n\n/last"),
              (std::vector<std::string>{"/ok", "/last"}));
}

TEST(ForwardedPaths, IsCappedOnBothSides) {
    std::vector<std::string> many(ForwardedPaths::kMaxPaths + 5, "/home/u/x.veldrin");
    EXPECT_EQ(ForwardedPaths::decode(ForwardedPaths::encode(many)).size(),
              ForwardedPaths::kMaxPaths);

    const std::string longPath = "/" + std::string(ForwardedPaths::kMaxPathBytes, 'a');
    EXPECT_TRUE(ForwardedPaths::encode({longPath}).empty());

    std::string oversized(ForwardedPaths::kMaxMessageBytes + 1, '/');
    EXPECT_TRUE(ForwardedPaths::decode(oversized).empty());
}

}  // namespace
}  // namespace veldrin::forwarded_paths_tests
