#include "Veldrin/UI/Models/Common/KnobIconMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/IconAvailability.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"

namespace veldrin::test::knob_icon_menu_tests {
namespace {

// A system that has the named symbols and applications.
struct Icons : IconAvailability {
    std::set<std::string, std::less<>> symbols;
    std::set<std::string, std::less<>> apps;
    bool hasSymbol(std::string_view symbol) const override { return symbols.contains(symbol); }
    bool hasApp(std::string_view appID) const override { return apps.contains(appID); }
};

TEST(KnobIconMenu, ChecksTheCurrentIconAndTheGroupThatHoldsIt) {
    Icons system;
    system.symbols = {"speaker.wave.2.fill", "dial.medium.fill", "star.fill"};
    system.apps = {"com.apple.Music"};
    KnobIcons icons(system);
    auto groupTitles = [](const KnobIconMenu& menu) {
        std::vector<std::string> titles;
        for (const auto& group : menu.groups) titles.push_back(group.title);
        return titles;
    };

    const KnobIconMenu none = KnobIconMenu::make(icons, std::nullopt);
    EXPECT_TRUE(none.none.isChecked);
    EXPECT_EQ(groupTitles(none),
              (std::vector<std::string>{"Apps", "Speakers & listening", "Mixing", "General"}));
    ASSERT_EQ(none.groups.front().items.size(), 1u);
    EXPECT_EQ(none.groups.front().items.front(),
              (KnobIconMenu::Item{"Music", "app:com.apple.Music", false}));

    const KnobIconMenu dial = KnobIconMenu::make(icons, "dial.medium.fill");
    EXPECT_FALSE(dial.none.isChecked);
    for (const auto& group : dial.groups) {
        EXPECT_EQ(group.holdsCurrent, group.title == "Mixing") << group.title;
        for (const auto& item : group.items) {
            EXPECT_EQ(item.isChecked, item.icon == "dial.medium.fill") << item.title;
        }
    }

    // An icon outside the catalog checks nothing.
    const KnobIconMenu other = KnobIconMenu::make(icons, "bolt.circle");
    EXPECT_FALSE(other.none.isChecked);
    for (const auto& group : other.groups) {
        EXPECT_FALSE(group.holdsCurrent) << group.title;
        for (const auto& item : group.items) EXPECT_FALSE(item.isChecked) << item.title;
    }
}

}  // namespace
}  // namespace veldrin::test::knob_icon_menu_tests
