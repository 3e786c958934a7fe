#include "Veldrin/UI/Models/Settings/ControlSettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"

namespace veldrin::test::control_settings_model_tests {
namespace {

using Strings = std::vector<std::string>;

class ControlSettingsModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    ControlSettingsModelTests() { make(); }

    void assign(const std::string& shortName, std::int64_t id, TargetKind kind,
                const std::string& name = "", bool locked = false) {
        engine(shortName).modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            mapping.kind = kind;
            mapping.name = name;
            mapping.isLocked = locked;
            config.setMapping(mapping);
        });
    }
    std::optional<std::string> hidden() const {
        return defaults.stringValue(TargetVisibility::kHiddenKey);
    }
    static Strings texts(const std::vector<ControlSettingsModel::Use>& uses) {
        Strings found;
        for (const auto& use : uses) found.push_back(use.id + " " + use.text);
        return found;
    }
};

TEST_F(ControlSettingsModelTests, SwitchesWriteTheHiddenKindsSortedAndDropNamesTheyDontKnow) {
    ControlSettingsModel obsPage(ControlPage::obs, defaults, devices.get());
    ControlSettingsModel media(ControlPage::mediaApps, defaults, devices.get());
    EXPECT_TRUE(obsPage.shown(TargetKind::obs)) << "never written: every kind is offered";
    EXPECT_FALSE(hidden().has_value());

    obsPage.setShown(TargetKind::obs, false);
    EXPECT_EQ(hidden(), "obs") << "the first write holds that kind alone";
    EXPECT_FALSE(obsPage.switches()->at(0).isOn);

    // A later version's names read as absent and go with the next write.
    defaults.setString(TargetVisibility::kHiddenKey, "obs,hologram,,spotifyVolume");
    EXPECT_FALSE(media.switches()->at(0).isOn) << "followed as the value changes";
    EXPECT_TRUE(media.switches()->at(1).isOn);
    media.setShown(TargetKind::appleMusicVolume, false);
    EXPECT_EQ(hidden(), "appleMusicVolume,obs,spotifyVolume");

    media.setShown(TargetKind::spotifyVolume, true);
    media.setShown(TargetKind::appleMusicVolume, true);
    obsPage.setShown(TargetKind::obs, true);
    EXPECT_EQ(hidden(), "") << "the last one back on leaves an empty value";
    EXPECT_TRUE(obsPage.shown(TargetKind::obs));
}

TEST_F(ControlSettingsModelTests, LabelsAndFootersFollowThePagesKindsAndTags) {
    const auto labels = [&](ControlPage page) {
        ControlSettingsModel model(page, defaults, devices.get());
        Strings found;
        for (const auto& shown : *model.switches()) found.push_back(shown.label);
        return found;
    };
    EXPECT_EQ(labels(ControlPage::daw), Strings{"Show in the Controls menu"});
    EXPECT_EQ(labels(ControlPage::mediaApps),
              (Strings{"Show Spotify Volume in the Controls menu",
                       "Show Music Player Volume in the Controls menu"}));

    const std::string hiding =
        "Controls you don't use can be left out of the knobs' Controls menu. A knob already using "
        "one keeps working.";
    const std::string experimental =
        "Experimental: it works in testing but hasn't had much real use yet, so tell us how it "
        "goes. ";
    EXPECT_EQ(ControlSettingsModel(ControlPage::obs, defaults, nullptr).footer(), hiding);
    // In development and experimental: the tag says the first, the footer the second.
    ControlSettingsModel radio(ControlPage::radioRA2, defaults, nullptr);
    EXPECT_EQ(radio.tag(), "In Development");
    EXPECT_EQ(radio.footer(), experimental + hiding);
    EXPECT_EQ(ControlSettingsModel(ControlPage::appLink, defaults, nullptr).footer(),
              experimental + hiding);

    EXPECT_FALSE(ControlSettingsModel::hasOwnSections(ControlPage::wheels));
    EXPECT_TRUE(ControlSettingsModel::hasOwnSections(ControlPage::hue));
}

TEST_F(ControlSettingsModelTests, UsesListUnlockedControlsOfTheKindsInVisitOrder) {
    engine("Twister").modifyConfig([](AppConfig& config) { config.bankNames[1] = "  Live\t"; });
    assign("Pads", 0, TargetKind::obs);
    assign("Twister", 256 + 3, TargetKind::obs);  // Shift layer, bank 1, control 4
    assign("Twister", 17, TargetKind::obs, "Stream");
    assign("Twister", 5, TargetKind::obs, "Reserved", true);
    assign("Twister", 6, TargetKind::hueLight);

    ControlSettingsModel model(ControlPage::obs, defaults, devices.get());
    model.appeared();
    EXPECT_EQ(texts(*model.uses()), (Strings{
                                        "Twister.17 Twister · Live · Knob 2 — Stream",
                                        "Twister.259 Twister · Bank 1 · Knob 4 (Shift)",
                                        "Pads.0 Pads · Bank 1 · Knob 1",
                                    }));

    ControlSettingsModel media(ControlPage::mediaApps, defaults, devices.get());
    media.appeared();
    EXPECT_TRUE(media.uses()->empty());
    EXPECT_EQ(media.noUsesText(),
              "None yet: pick Spotify & Music Player in a knob's Controls menu.");

    // No knob can pick a Shortcuts-app shortcut here: the page says so rather than pointing to
    // the menu.
    ControlSettingsModel shortcuts(ControlPage::shortcuts, defaults, devices.get());
    shortcuts.appeared();
    EXPECT_EQ(shortcuts.noUsesText(), "None: no knob can run one on Linux.");
    EXPECT_EQ(shortcuts.blurb().rfind("Not on Linux: ", 0), 0u) << shortcuts.blurb();
}

TEST_F(ControlSettingsModelTests, UsesFollowConfigurationsOnlyWhileShownAndListTheFirstForty) {
    ControlSettingsModel model(ControlPage::commands, defaults, devices.get());
    model.appeared();
    for (std::int64_t slot = 0; slot < 45; ++slot) assign("Twister", slot, TargetKind::command);
    EXPECT_EQ(model.uses()->size(), 45u);
    const auto listed = model.listedUses();
    ASSERT_EQ(listed.size(), 40u);
    EXPECT_EQ(listed.front().id, "Twister.0");
    EXPECT_EQ(listed.back().id, "Twister.39");

    model.disappeared();
    assign("Solo", 0, TargetKind::command);
    EXPECT_EQ(model.uses()->size(), 45u) << "not read while hidden";
    model.appeared();
    EXPECT_EQ(model.uses()->size(), 46u) << "read again when shown";
}

}  // namespace
}  // namespace veldrin::test::control_settings_model_tests
