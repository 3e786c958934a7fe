#include "Veldrin/UI/Models/Inspector/ControlSection.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"

namespace veldrin::test::control_section_tests {
namespace {

using test::configWith;
using test::InspectorFixture;

std::vector<std::string> titles(const std::vector<ControlSection::KindEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) out.push_back(entry.title);
    return out;
}

ControlSection sectionOf(const KnobInspector& inspector, const InspectorFixture& x,
                         std::optional<std::string> hidden = std::nullopt) {
    return ControlSection(inspector, x.f.defaults, std::move(hidden));
}

TEST(ControlSection, TheMenuNamesEveryKindForThisControl) {
    InspectorFixture x;
    const KnobInspector main = x.at(0);
    const auto entries = sectionOf(main, x).targetMenu();
    EXPECT_EQ(titles(entries),
              (std::vector<std::string>{
                  "— Unassigned —", "System Volume", "Spotify Volume", "Music Player Volume",
                  "UA Console", "Keyboard Shortcut (Experimental)", "Shortcut (Not on Linux)",
                  "Philips Hue Light", "Run Command", "Wheel", "OBS Studio",
                  "MIDI Out (Experimental)", "DAW Track", "Ableton Live (Experimental)", "Veldrin",
                  "Shift", "Other Apps (Experimental)"}));
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(entries.front().isCurrent);

    // The Shift layer has no Shift entry and names its empty choice.
    const KnobInspector shift = x.at(256);
    const auto shiftTitles = titles(sectionOf(shift, x).targetMenu());
    EXPECT_EQ(shiftTitles.front(), "None (no Shift layer)");
    EXPECT_EQ(std::count(shiftTitles.begin(), shiftTitles.end(), "Shift"), 0);

    x.f.defaults.setBool(TargetVisibility::kShowInDevelopmentKey, true);
    const auto withDevelopment = titles(sectionOf(main, x).targetMenu());
    EXPECT_EQ(std::count(withDevelopment.begin(), withDevelopment.end(),
                         "Lutron RadioRA 2 (In Development)"),
              1);
}

TEST(ControlSection, APadNamesItsPressesAndOffersNoWheelUnlessItHasOne) {
    const ControllerLayout pads =
        test::faceBoxLayout({ControlKind::pad, ControlKind::pad}, Face{300, 200, 12, {}});
    InspectorFixture x(configWith(1, [](EncoderMapping& m) { m.kind = TargetKind::wheel; }), pads);
    const KnobInspector plain = x.at(0);
    const auto entries = titles(sectionOf(plain, x).targetMenu());
    for (const char* title : {"System Mute", "Spotify Play/Pause", "Music player Play/Pause"}) {
        EXPECT_EQ(std::count(entries.begin(), entries.end(), title), 1) << title;
    }
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Wheel"), 0);
    const KnobInspector wheel = x.at(1);
    const auto wheelEntries = titles(sectionOf(wheel, x).targetMenu());
    EXPECT_EQ(std::count(wheelEntries.begin(), wheelEntries.end(), "Wheel"), 1);
}

TEST(ControlSection, AHiddenKindStaysOfferedWhileItIsTheCurrentOne) {
    InspectorFixture x;
    x.assign(0, TargetKind::obs);
    const std::string hidden = TargetVisibility::store({TargetKind::obs, TargetKind::hueLight});
    const KnobInspector current = x.at(0);
    const auto entries = sectionOf(current, x, hidden).targetMenu();
    const auto obs = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& e) { return e.kind == TargetKind::obs; });
    ASSERT_NE(obs, entries.end());
    EXPECT_TRUE(obs->isCurrent);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& e) { return e.kind == TargetKind::hueLight; }),
              0);
}

TEST(ControlSection, ChoosingAKindWritesOnlyTheKind) {
    InspectorFixture x(configWith(0, [](EncoderMapping& m) {
        m.name = "Desk";
        m.icon = "star.fill";
    }));
    ControlSection::chooseKind(*x.engine, 0, TargetKind::hueLight);
    EncoderMapping expected = configWith(0, [](EncoderMapping& m) {
                                  m.name = "Desk";
                                  m.icon = "star.fill";
                                  m.kind = TargetKind::hueLight;
                                  // The engine's colours for a newly assigned control.
                                  m.offColor = 0;
                                  m.onColor = 1;
                              }).mapping(0);
    EXPECT_EQ(x.mapping(0), expected);
}

TEST(ControlSection, ALockedControlShowsOnlyItsNoteAndItsStatus) {
    InspectorFixture x;
    x.assign(0, TargetKind::systemVolume);
    x.target(0)->fireStatus(TargetStatus::error("Not connected"));
    x.engine->modifyConfig([](AppConfig& c) {
        EncoderMapping m = c.mapping(0);
        m.isLocked = true;
        c.setMapping(m);
    });
    const KnobInspector locked = x.at(0);
    const ControlSection section = sectionOf(locked, x);
    ASSERT_TRUE(section.lockedNote());
    EXPECT_EQ(section.lockedNote()->text, "Reserved for another app");
    EXPECT_EQ(section.lockedNote()->symbol, "lock.fill");
    EXPECT_TRUE(section.targetMenu().empty());
    EXPECT_FALSE(section.panDisplayMenu());
    ASSERT_TRUE(section.statusLine());
    EXPECT_EQ(section.statusLine()->text, "Not connected");
}

TEST(ControlSection, ThePanDisplayIsChosenOnAssignedMainLayersOfAKeyboardWithASecondDisplay) {
    ControllerLayout keyboard = ControllerLayout::twister();
    keyboard.configKey = "VeldrinCore.config.keyboard.v1";
    keyboard.hasSecondDisplay = true;
    AppConfig config = configWith(1, [](EncoderMapping& m) { m.kind = TargetKind::uaConsole; });
    config.setMapping(
        configWith(257, [](EncoderMapping& m) { m.kind = TargetKind::uaConsole; }).mapping(257));
    config.setMapping(configWith(2, [](EncoderMapping& m) { m.lock(); }).mapping(2));
    InspectorFixture x(config, keyboard);
    InspectorFixture twister(config);
    const struct {
        const char* name;
        const InspectorFixture& fixture;
        std::int64_t id;
        bool shown;
    } cases[] = {
        {"assigned main layer", x, 1, true},
        {"unassigned", x, 0, false},
        {"locked", x, 2, false},
        {"Shift layer", x, 257, false},
        {"no second display", twister, 1, false},
    };
    for (const auto& c : cases) {
        const KnobInspector inspector = c.fixture.at(c.id);
        EXPECT_EQ(sectionOf(inspector, c.fixture).panDisplayMenu().has_value(), c.shown) << c.name;
    }

    ControlSection::choosePanDisplay(*x.engine, 1, PanDisplay::channelPan);
    EXPECT_EQ(x.mapping(1).panDisplay, PanDisplay::channelPan);
    const KnobInspector chosen = x.at(1);
    const auto entries = *sectionOf(chosen, x).panDisplayMenu();
    ASSERT_EQ(entries.size(), 4u);
    const std::vector<ControlSection::PanEntry> expected{
        {PanDisplay::automatic, "Automatic", false},
        {PanDisplay::shiftLayer, "Shift layer", false},
        {PanDisplay::channelPan, "Channel pan", true},
        {PanDisplay::nothing, "Nothing", false}};
    EXPECT_EQ(entries, expected);
}

TEST(ControlSection, TheFooterShowsTheStatusAndHowToStartAShiftLayer) {
    InspectorFixture x;
    x.assign(0, TargetKind::systemVolume);
    x.assign(257, TargetKind::systemVolume);
    const KnobInspector main = x.at(0);
    EXPECT_FALSE(sectionOf(main, x).statusLine());
    EXPECT_FALSE(sectionOf(main, x).shiftHint());

    x.target(0)->fireStatus(TargetStatus::error("Not connected"));
    auto status = sectionOf(main, x).statusLine();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isError);
    EXPECT_EQ(status->symbol, "exclamationmark.triangle.fill");
    x.target(0)->fireStatus(TargetStatus::info("Connected"));
    status = sectionOf(main, x).statusLine();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->isError);
    EXPECT_EQ(status->symbol, "info.circle");

    const KnobInspector emptyShift = x.at(256);
    EXPECT_EQ(sectionOf(emptyShift, x).shiftHint(),
              "Choose what this knob controls while Shift is on, to give it a second setup.");
    const KnobInspector usedShift = x.at(257);
    EXPECT_FALSE(sectionOf(usedShift, x).shiftHint());
}

}  // namespace
}  // namespace veldrin::test::control_section_tests
