#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TemporaryHome.h"

namespace veldrin::test {
namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(TemporaryHome, PutsBackHomeAndTheXdgFolders) {
    ::setenv("XDG_CONFIG_HOME", "/before/config", 1);
    ::unsetenv("XDG_DATA_HOME");
    const auto home = environment("HOME");
    {
        TemporaryHome temporary;
        EXPECT_EQ(environment("HOME"), temporary.path());
        EXPECT_EQ(environment("XDG_DATA_HOME"), temporary.path() + "/data");
    }
    EXPECT_EQ(environment("HOME"), home);
    EXPECT_EQ(environment("XDG_CONFIG_HOME"), "/before/config");
    EXPECT_EQ(environment("XDG_DATA_HOME"), std::nullopt);
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace veldrin::test
