#include "Veldrin/UI/Models/Settings/ControlPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MusicPlayerName.h"

namespace veldrin::test::control_page_tests {
namespace {

using P = ControlPage;
using K = TargetKind;

TEST(ControlPage, EachPageHasItsTitleKindsIconAndTag) {
    struct Case {
        ControlPage page;
        const char* title;
        std::vector<TargetKind> kinds;
        const char* icon;
        const char* tag;  // "" for none
    };
    const std::vector<Case> cases = {
        {P::systemVolume, "System Volume", {K::systemVolume}, "speaker.wave.2.fill", ""},
        {P::mediaApps,
         "Spotify & Music Player",
         {K::spotifyVolume, K::appleMusicVolume},
         "app:com.spotify.client",
         ""},
        {P::uaConsole, "UA Console", {K::uaConsole}, "slider.vertical.3", ""},
        {P::live, "Ableton Live", {K::live}, "app:com.ableton.live", "Experimental"},
        {P::daw, "DAW (Mackie Control)", {K::daw}, "music.quarternote.3", ""},
        {P::hue, "Philips Hue", {K::hueLight}, "lightbulb.fill", ""},
        // Also experimental, but in development first.
        {P::radioRA2, "Lutron RadioRA 2", {K::radioRA2}, "lamp.ceiling.fill", "In Development"},
        {P::obs, "OBS Studio", {K::obs}, "app:com.obsproject.obs-studio", ""},
        {P::midi, "MIDI Out", {K::midi}, "cable.connector.horizontal", "Experimental"},
        {P::appLink, "Other Apps", {K::appLink}, "link", "Experimental"},
        {P::keyboard, "Keyboard Shortcuts", {K::keyboard}, "keyboard", "Experimental"},
        {P::shortcuts, "Shortcuts", {K::shortcut}, "square.stack.3d.up.fill", ""},
        {P::commands, "Commands", {K::command}, "terminal", ""},
        {P::wheels, "Wheels", {K::wheel}, "chart.pie", ""},
    };
    ASSERT_EQ(cases.size(), allCases<ControlPage>().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ControlPages::title(c.page), c.title);
        EXPECT_EQ(ControlPages::kinds(c.page), c.kinds);
        EXPECT_EQ(ControlPages::icon(c.page), c.icon);
        EXPECT_EQ(ControlPages::tag(c.page).value_or(""), c.tag);
        EXPECT_FALSE(ControlPages::blurb(c.page).empty());
        EXPECT_EQ(fromRawValue<ControlPage>(rawValue(c.page)), c.page);
    }
}

TEST(ControlPage, RadioRA2IsListedOnlyWithPagesInDevelopmentBetweenHueAndOBS) {
    const std::vector<ControlPage> usual = ControlPages::shown(false);
    EXPECT_EQ(usual.size(), 13u);
    EXPECT_EQ(std::count(usual.begin(), usual.end(), P::radioRA2), 0);

    const std::vector<ControlPage> all = ControlPages::shown(true);
    EXPECT_EQ(all, allCases<ControlPage>());
    const auto radio = std::find(all.begin(), all.end(), P::radioRA2);
    ASSERT_NE(radio, all.end());
    EXPECT_EQ(*(radio - 1), P::hue);
    EXPECT_EQ(*(radio + 1), P::obs);
}

TEST(ControlPage, APageIsFoundByItsOwnNameOnly) {
    EXPECT_EQ(fromRawValue<ControlPage>("uaConsole"), P::uaConsole);
    EXPECT_EQ(fromRawValue<ControlPage>("hueLight"), std::nullopt) << "a kind's name, not a page's";
    EXPECT_EQ(fromRawValue<ControlPage>("UAConsole"), std::nullopt);
}

// The media apps' page names the configured music player where its desktop name is known.
TEST(ControlPage, TheMediaAppsPageNamesTheMusicPlayer) {
    MusicPlayerName::set("Rhythmbox");
    EXPECT_EQ(ControlPages::title(P::mediaApps), "Spotify & Rhythmbox");
    EXPECT_EQ(ControlPages::blurb(P::mediaApps).rfind("Spotify's and Rhythmbox's own volume", 0),
              0u);
    MusicPlayerName::set(std::nullopt);
    EXPECT_EQ(ControlPages::title(P::mediaApps), "Spotify & Music Player");
    EXPECT_EQ(ControlPages::title(P::daw), "DAW (Mackie Control)");
}

}  // namespace
}  // namespace veldrin::test::control_page_tests
