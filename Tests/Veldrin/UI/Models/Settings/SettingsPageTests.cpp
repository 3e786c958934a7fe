#include "Veldrin/UI/Models/Settings/SettingsPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace veldrin::test::settings_page_tests {
namespace {

TEST(SettingsPage, PagesAreEqualByCaseAndPayloadAndHashAlike) {
    const std::vector<SettingsPage> distinct = {
        SettingsPage::general(),
        SettingsPage::appearance(),
        SettingsPage::scenes(),
        SettingsPage::permissions(),
        SettingsPage::controller("Twister"),
        SettingsPage::controller("Twister 2"),
        SettingsPage::addController(),
        // The same id on another case is another page.
        SettingsPage::editController("Twister"),
        SettingsPage::control(ControlPage::hue),
        SettingsPage::control(ControlPage::obs),
    };
    std::unordered_set<SettingsPage> set(distinct.begin(), distinct.end());
    EXPECT_EQ(set.size(), distinct.size());
    for (const SettingsPage& page : distinct) {
        EXPECT_TRUE(set.contains(page));
        EXPECT_EQ(std::count(distinct.begin(), distinct.end(), page), 1);
    }

    const SettingsPage copied = SettingsPage::controller(std::string("Twi") + "ster");
    EXPECT_EQ(copied, SettingsPage::controller("Twister"));
    EXPECT_EQ(copied.hash(), SettingsPage::controller("Twister").hash());
    EXPECT_NE(SettingsPage::controller("Twister").hash(),
              SettingsPage::editController("Twister").hash())
        << "the case number goes into the hash first";
}

TEST(SettingsPage, CaseNumbersFollowTheDeclarationOrder) {
    EXPECT_EQ(SettingsPage().kind(), SettingsPage::Case::general);
    EXPECT_EQ(SettingsPage::permissions().kind(), SettingsPage::Case::permissions);
    EXPECT_EQ(SettingsPage::editController("KK").kind(), SettingsPage::Case::editController);
    EXPECT_EQ(static_cast<int>(SettingsPage::control(ControlPage::wheels).kind()), 7);
    EXPECT_EQ(SettingsPage::editController("KK").controllerID(), "KK");
    EXPECT_EQ(SettingsPage::addController().controllerID(), std::nullopt);
    EXPECT_EQ(SettingsPage::control(ControlPage::midi).controlPage(), ControlPage::midi);
    EXPECT_EQ(SettingsPage::scenes().controlPage(), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::settings_page_tests
