#include "Veldrin/UI/Models/Shell/Updater.h"

#include <gtest/gtest.h>

#include "Support/InMemoryStore.h"

namespace veldrin::updater_tests {
namespace {

using test::InMemoryStore;

TEST(Updater, NeverStartsOnThisSystemSoNothingCanBeChecked) {
    InMemoryStore defaults;
    Updater updater(defaults);
    updater.start();
    updater.setChecksAutomatically(true);
    updater.checkForUpdates();
    EXPECT_FALSE(updater.hasController());
    EXPECT_FALSE(*updater.canCheck());
    EXPECT_TRUE(defaults.keys().empty());
}

TEST(Updater, TestBuildsAreKeptUnderTheChannelKeyAndAnswerTheAllowedChannels) {
    InMemoryStore defaults;
    Updater updater(defaults);
    EXPECT_FALSE(*updater.getsTestBuilds());
    EXPECT_TRUE(updater.allowedChannels().empty());

    updater.setGetsTestBuilds(true);
    EXPECT_EQ(defaults.stringValue("updateChannel"), "testing");
    EXPECT_EQ(updater.allowedChannels(), std::set<std::string>{"testing"});
    EXPECT_TRUE(*Updater(defaults).getsTestBuilds());

    updater.setGetsTestBuilds(false);
    EXPECT_FALSE(defaults.contains("updateChannel"));
    EXPECT_TRUE(updater.allowedChannels().empty());

    // The channels follow the defaults, whoever wrote them; other text is no channel.
    defaults.setString("updateChannel", "beta");
    EXPECT_TRUE(updater.allowedChannels().empty());
    EXPECT_FALSE(*Updater(defaults).getsTestBuilds());
}

TEST(Updater, SettingTheSameChoiceWritesNothing) {
    InMemoryStore defaults;
    defaults.setString("updateChannel", "testing");
    Updater updater(defaults);
    const int writes = defaults.writeCount;
    updater.setGetsTestBuilds(true);
    EXPECT_EQ(defaults.writeCount, writes);
}

}  // namespace
}  // namespace veldrin::updater_tests
