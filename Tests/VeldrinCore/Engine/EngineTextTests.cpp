#include <gtest/gtest.h>

#include <string>

#include "VeldrinCore/Engine/EngineText.h"

namespace veldrin::engine_text_tests {
namespace {

TEST(EngineText, StepTextGivesDirectionAndWholePercent) {
    const struct {
        double step;
        std::string text;
    } cases[] = {
        {0.05, "Up 5%"},  {-0.1, "Down 10%"}, {0, "Down 0%"},   {-0.0, "Down 0%"},
        {0.005, "Up 1%"}, {0.004, "Up 0%"},   {1.5, "Up 150%"}, {-0.125, "Down 13%"},
    };
    for (const auto& c : cases) EXPECT_EQ(stepText(c.step), c.text) << c.step;
}

TEST(EngineText, OutputIconTakesTheFirstMatchingWord) {
    const struct {
        std::string name;
        std::string symbol;
    } cases[] = {
        {"AirPods Pro", "airpods"},
        {"AirPods Headphones", "airpods"},  // tested before headphones
        {"Studio Headphones", "headphones"},
        {"USB Earphones", "headphones"},
        {"Living Room TV", "display"},
        {"DELL Display", "display"},
        {"AirPlay Speaker", "airplayaudio"},
        {"Kitchen HomePod", "homepod.fill"},
        {"Studio Monitors", "hifispeaker.fill"},
        {"", "hifispeaker.fill"},
    };
    for (const auto& c : cases) EXPECT_EQ(outputIcon(c.name), c.symbol) << c.name;
}

TEST(EngineText, ToggleTextForMutesBypassesAndOtherSwitches) {
    const struct {
        std::string parameter;
        std::string label;
        bool isOn;
        std::string text;
    } cases[] = {
        {"inputs/0/Mute", "Anything", true, "Muted"},
        {"inputs/0/Mute", "Anything", false, "Unmuted"},
        {"inputs/0/inserts/1/Bypass", "EQ Off", true, "EQ Off"},
        {"inputs/0/inserts/1/Bypass", "EQ Off", false, "EQ On"},
        {"inputs/0/inserts/1/Bypass", "EQ", true, "EQ On"},
        {"inputs/0/Solo", "Solo", true, "Solo On"},
        {"inputs/0/Solo", "Solo", false, "Solo Off"},
        {"Bypass", "EQ Off", true, "EQ Off On"},  // not a "/Bypass" path: the general rule
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toggleText(c.parameter, c.label, c.isOn), c.text)
            << c.parameter << " " << c.label;
    }
}

}  // namespace
}  // namespace veldrin::engine_text_tests
