#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/ProfileDriverFixture.h"

namespace veldrin::test::profile_driver_light_tests {
namespace {

// One control per light scheme, in this order (slots 0–6):
// 0 novation note light, 1 rgb SysEx light, 2 midifighter note light, 3 green and red notes,
// 4 a single green note, 5 a button that echoes its press, 6 a knob with a value light,
// 7 a knob whose ring is its own CC.
constexpr std::string_view kLights = R"({
  "name": "Light Box", "match": ["LightBox"], "channel": 1,
  "controls": [
    { "type": "pad", "note": 36, "light": { "note": 36, "colors": "novation" } },
    { "type": "pad", "note": 37,
      "light": { "sysex": "F0 00 {index} {r} {g} {b} F7", "index": 5, "colors": "rgb" } },
    { "type": "pad", "note": 38, "light": { "note": 38, "colors": "midifighter" } },
    { "type": "pad", "note": 39, "light": { "note": 39, "red": 48 } },
    { "type": "pad", "note": 40, "light": { "note": 40 } },
    { "type": "button", "cc": 20, "feedback": "led" },
    { "type": "knob", "cc": 1, "light": { "cc": 70 } },
    { "type": "knob", "cc": 2, "feedback": "ring" }
  ]
})";

// Colour numbers of the Twister's wheel and their hues.
constexpr int kRed = 84;     // hue 0.003
constexpr int kOrange = 76;  // hue 0.067
constexpr int kYellow = 63;  // hue 0.171

class ProfileDriverLightTest : public ProfileDriverFixture {
  protected:
    void SetUp() override { connect(kLights, "LightBox"); }

    EncoderMapping colored(int slot, std::optional<std::int64_t> on,
                           std::optional<std::int64_t> off) const {
        auto m = mapping(slot);
        m.onColor = on;
        m.offColor = off;
        return m;
    }
};

TEST_F(ProfileDriverLightTest, SwitchLEDsAreDrawnInEachScheme) {
    struct Case {
        const char* name;
        EncoderMapping mapping;
        int value;
        std::string bytes;
    };
    const std::vector<Case> cases{
        // Novation: level(green) × 16 + level(red) + 12.
        {"novation on", colored(0, {}, {}), 127, "90 24 3C"},
        {"novation off", colored(0, {}, {}), 0, "90 24 1C"},
        {"novation red", colored(0, {}, {}), kRed, "90 24 0F"},
        {"novation yellow", colored(0, {}, {}), kYellow, "90 24 3F"},
        {"novation on colour red", colored(0, kRed, {}), 127, "90 24 0F"},
        // RGB through the SysEx template, 0–63 a component.
        {"rgb on white", colored(1, {}, {}), 127, "F0 00 05 3F 3F 3F F7"},
        {"rgb red", colored(1, {}, {}), kRed, "F0 00 05 3F 01 00 F7"},
        {"rgb off colour", colored(1, {}, kRed), 0, "F0 00 05 0B 00 00 F7"},
        {"rgb off grey", colored(1, {}, {}), 0, "F0 00 05 0B 0B 0B F7"},
        // Midi Fighter palette: bright 15…111, dim 21…117, 1 dark.
        {"midifighter on blue", colored(2, {}, {}), 127, "90 26 57"},
        {"midifighter red", colored(2, {}, {}), kRed, "90 26 0F"},
        {"midifighter off 0", colored(2, {}, 0), 0, "90 26 01"},
        {"midifighter off colour", colored(2, {}, kRed), 0, "90 26 15"},
        {"midifighter off of on colour", colored(2, kYellow, {}), 0, "90 26 2D"},
        // Green and red LEDs.
        {"two-colour on", colored(3, {}, {}), 127, "90 27 7F | 90 30 00"},
        {"two-colour off", colored(3, {}, {}), 0, "90 27 14 | 90 30 00"},
        {"two-colour red", colored(3, {}, {}), kRed, "90 27 00 | 90 30 7F"},
        {"two-colour orange", colored(3, {}, {}), kOrange, "90 27 39 | 90 30 7F"},
        {"two-colour yellow", colored(3, {}, {}), kYellow, "90 27 7F | 90 30 7F"},
        {"single green ignores hue", colored(4, {}, {}), kRed, "90 28 7F"},
        // A control without lights echoes its press.
        {"echo on", colored(5, {}, {}), 90, "B0 14 7F"},
        {"echo off", colored(5, {}, {}), 0, "B0 14 00"},
        // Ring controls take no switch LED.
        {"ring control", colored(6, {}, {}), 127, ""},
    };
    for (const auto& c : cases) {
        driver->selectBank(0);  // clears the light cache
        device->takeReceivedHex();
        driver->switchLED(c.mapping, static_cast<std::uint8_t>(c.value));
        EXPECT_EQ(device->takeReceivedHex(), c.bytes) << c.name;
    }
}

TEST_F(ProfileDriverLightTest, UnchangedLightsAreNotWrittenAgain) {
    driver->switchLED(mapping(3), 127);
    driver->switchLED(mapping(3), 127);
    EXPECT_EQ(device->takeReceivedHex(), "90 27 7F | 90 30 00");
    driver->switchLED(mapping(5), 127);
    driver->switchLED(mapping(5), 127);
    EXPECT_EQ(device->takeReceivedHex(), "B0 14 7F | B0 14 7F");
}

TEST_F(ProfileDriverLightTest, DimmingDarkensEachScheme) {
    const std::vector<std::pair<int, std::string>> cases{
        {0, "90 24 0C"}, {1, "F0 00 05 00 00 00 F7"},
        {2, "90 26 01"}, {3, "90 27 00 | 90 30 00"},
        {5, "B0 14 00"}, {7, ""},
    };
    for (const auto& [slot, bytes] : cases) {
        driver->dimSwitchLED(mapping(slot));
        EXPECT_EQ(device->takeReceivedHex(), bytes) << "slot " << slot;
    }
}

TEST_F(ProfileDriverLightTest, RingsGoToTheValueLightOrTheTurnCC) {
    driver->ring(mapping(6), 50, true);
    driver->ring(mapping(7), 51, true);
    driver->ring(mapping(7), 52, false);
    driver->ring(mapping(3), 53, true);
    driver->ring(mapping(7 + 256), 54, true);
    EXPECT_EQ(device->takeReceivedHex(), "B0 46 32 | B0 02 33 | B0 02 36");
}

TEST_F(ProfileDriverLightTest, MetersDrawLevelsAndGiveTheSwitchLEDBack) {
    const std::vector<std::tuple<int, int, std::string>> cases{
        {3, 127, "90 27 00 | 90 30 7F"},
        {3, 0, "90 27 14 | 90 30 00"},
        {3, 76, "90 27 54 | 90 30 3E"},
        {2, 127, "90 26 0F"},
        {2, 60, "90 26 3F"},
        {2, 20, "90 26 45"},
        {2, 5, "90 26 01"},
        {0, 127, "90 24 0F"},
        {1, 127, ""},
        {4, 127, ""},
    };
    for (const auto& [slot, level, bytes] : cases) {
        driver->meterLevel(mapping(slot), static_cast<std::uint8_t>(level));
        EXPECT_EQ(device->takeReceivedHex(), bytes) << "slot " << slot << " level " << level;
    }

    // A switch LED value arriving under a meter only is remembered; clearing the meter shows it.
    driver->switchLED(mapping(3), 127);
    EXPECT_EQ(device->takeReceivedHex(), "");
    driver->meterLevel(mapping(3), std::nullopt);
    EXPECT_EQ(device->takeReceivedHex(), "90 27 7F | 90 30 00");
    // Without a switch LED value, clearing dims the light.
    driver->meterLevel(mapping(0), std::nullopt);
    EXPECT_EQ(device->takeReceivedHex(), "90 24 0C");
}

TEST_F(ProfileDriverLightTest, AMutedControlShowsTheMutedColourInPlaceOfItsMeter) {
    host.displayIsOn = true;
    auto muting = [this](int slot) {
        auto m = mapping(slot);
        m.kind = TargetKind::systemVolume;
        return m;
    };
    driver->meterLevel(muting(3), 100);
    driver->meterLevel(muting(2), 100);
    EXPECT_EQ(device->takeReceivedHex(), "90 27 00 | 90 30 40 | 90 26 15");

    // A control on the Shift layer asks for its own slot's display, whose mute shows.
    driver->meterLevel(muting(3 + 256), std::nullopt);
    device->takeReceivedHex();
    driver->meterLevel(muting(3 + 256), 100);
    EXPECT_EQ(device->takeReceivedHex(), "90 27 00 | 90 30 40");
}

TEST(ProfileDriverColours, PaletteAndRGBHelpersFollowTheirScales) {
    EXPECT_EQ(ProfileDriver::midiFighterColor(0.0, true), 15);
    EXPECT_EQ(ProfileDriver::midiFighterColor(315.0 / 360, false), 117);
    EXPECT_EQ(ProfileDriver::midiFighterColor(std::nullopt, true), 87);
    // 345° is 15° from 0° around the circle and 30° from 315°: red wins.
    EXPECT_EQ(ProfileDriver::midiFighterColor(345.0 / 360, true), 15);
    EXPECT_EQ(ProfileDriver::midiFighterColor(1.25, true), 51);
    using RGB = std::array<std::uint8_t, 3>;
    EXPECT_EQ(ProfileDriver::rgb(1.0 / 3, 1.0), (RGB{0, 63, 0}));
    EXPECT_EQ(ProfileDriver::rgb(0.5, 0.5), (RGB{0, 32, 32}));
    EXPECT_EQ(ProfileDriver::rgb(std::nullopt, 2.0), (RGB{63, 63, 63}));
    EXPECT_EQ(ProfileDriver::rgb(0.9, -1), (RGB{0, 0, 0}));
    EXPECT_NEAR(*ProfileDriver::hueOf(1), 2.0 / 3, 1e-12);
    EXPECT_EQ(ProfileDriver::hueOf(0), std::nullopt);
    EXPECT_EQ(ProfileDriver::hueOf(127), std::nullopt);
    EXPECT_EQ(ProfileDriver::hueOf(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::profile_driver_light_tests
