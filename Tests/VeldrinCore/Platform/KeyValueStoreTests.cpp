#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Support/InMemoryStore.h"

namespace veldrin::test::key_value_store_tests {
namespace {

TEST(KeyValueStore, TypedReadsConvertOnlyBetweenNumbersAndBooleans) {
    InMemoryStore store;
    store.setInteger("int", 7);
    store.setDouble("whole", 3.0);
    store.setDouble("fraction", 2.5);
    store.setDouble("nan", std::nan(""));
    store.setBool("flag", true);
    store.setString("text", "7");
    store.setData("data", {1, 2});

    EXPECT_EQ(store.integerValue("int"), 7);
    EXPECT_EQ(store.doubleValue("int"), 7.0);
    EXPECT_EQ(store.integerValue("whole"), 3);
    EXPECT_EQ(store.integerValue("fraction"), std::nullopt);
    EXPECT_EQ(store.integerValue("nan"), std::nullopt);
    EXPECT_EQ(store.integerValue("flag"), 1);
    EXPECT_EQ(store.boolValue("int"), true);
    EXPECT_EQ(store.integerValue("text"), std::nullopt);
    EXPECT_EQ(store.stringValue("text"), "7");
    EXPECT_EQ(store.stringValue("data"), std::nullopt);
    EXPECT_EQ(store.dataValue("data"), (Bytes{1, 2}));
    EXPECT_EQ(store.boolValue("missing"), std::nullopt);
}

TEST(KeyValueStore, AnnouncesEverySetAndRemoveWithItsKey) {
    InMemoryStore store;
    std::vector<std::string> changes;
    Connection connection = store.changed.connect([&](const std::string& key) {
        changes.push_back(key + (store.contains(key) ? "+" : "-"));
    });
    store.setInteger("a", 1);
    store.remove("a");
    EXPECT_EQ(changes, (std::vector<std::string>{"a+", "a-"}));
}

}  // namespace
}  // namespace veldrin::test::key_value_store_tests
