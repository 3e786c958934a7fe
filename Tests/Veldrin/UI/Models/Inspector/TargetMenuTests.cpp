#include "Veldrin/UI/Models/Inspector/TargetMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Models/Common/MusicPlayerName.h"
#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"

namespace veldrin::target_menu_tests {
namespace {

using test::InMemoryStore;

std::vector<std::string> titles(const TargetMenu& menu) {
    std::vector<std::string> result;
    for (const auto& row : menu.rows) result.push_back(row.title);
    return result;
}

TargetMenu menuFor(const KeyValueStore& defaults, TargetKind current,
                   const std::optional<std::string>& hidden = std::nullopt, bool isPad = false,
                   bool canPress = true, std::int64_t id = 0) {
    EncoderMapping mapping = EncoderMapping::factoryDefault(id);
    mapping.kind = current;
    return TargetMenu::make(mapping, "Label", defaults, hidden, isPad, canPress);
}

TEST(TargetMenu, OffersSeventeenKindsWithTheirMarks) {
    InMemoryStore defaults;
    const TargetMenu menu = menuFor(defaults, TargetKind::none);
    EXPECT_EQ(titles(menu), (std::vector<std::string>{
                                "Unassigned", "System Volume", "Spotify", "Music player",
                                "UA Console", "Keyboard (Experimental)", "Shortcut (Not on Linux)",
                                "Hue", "Command", "Wheel", "OBS", "MIDI (Experimental)", "DAW",
                                "Live (Experimental)", "Veldrin", "Shift", "App (Experimental)"}));
    ASSERT_FALSE(menu.rows.empty());
    EXPECT_TRUE(menu.rows.front().isChecked);
    EXPECT_TRUE(menu.showsChevron);
    EXPECT_EQ(menu.tooltip, "Label (— Unassigned —) · click to change what it controls");
}

TEST(TargetMenu, InDevelopmentKindsFollowTheSettingAtEveryCall) {
    InMemoryStore defaults;
    defaults.setBool(TargetVisibility::kShowInDevelopmentKey, true);
    const auto kinds =
        TargetVisibility::menuKinds(defaults, std::nullopt, TargetKind::none, false, true, false);
    const auto live = std::find(kinds.begin(), kinds.end(), TargetKind::live);
    ASSERT_NE(live, kinds.end());
    EXPECT_EQ(*(live + 1), TargetKind::radioRA2);
    EXPECT_EQ(*(live + 2), TargetKind::app);
    EXPECT_EQ(titles(menuFor(defaults, TargetKind::none)).at(14), "RadioRA 2 (In Development)");

    defaults.setBool(TargetVisibility::kShowInDevelopmentKey, false);
    EXPECT_EQ(menuFor(defaults, TargetKind::none).rows.size(), 17u);
    // The current kind stays offered.
    EXPECT_EQ(menuFor(defaults, TargetKind::radioRA2).rows.size(), 18u);
}

TEST(TargetMenu, ControlsShapeWhatIsOffered) {
    InMemoryStore defaults;
    const auto has = [](const std::vector<TargetKind>& kinds, TargetKind kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    struct Case {
        const char* name;
        TargetKind current;
        bool isPad, canPress, isShiftLayer;
        TargetKind kind;
        bool offered;
    };
    const Case cases[] = {
        {"pad has no wheel", TargetKind::none, true, true, false, TargetKind::wheel, false},
        {"pad keeps a current wheel", TargetKind::wheel, true, true, false, TargetKind::wheel,
         true},
        {"shift on a pressable main-layer knob", TargetKind::none, false, true, false,
         TargetKind::shift, true},
        {"no shift on the Shift layer", TargetKind::none, false, true, true, TargetKind::shift,
         false},
        {"no shift without a press", TargetKind::none, false, false, false, TargetKind::shift,
         false},
        {"current shift stays", TargetKind::shift, false, false, true, TargetKind::shift, true},
    };
    for (const Case& c : cases) {
        const auto kinds = TargetVisibility::menuKinds(defaults, std::nullopt, c.current, c.isPad,
                                                       c.canPress, c.isShiftLayer);
        EXPECT_EQ(has(kinds, c.kind), c.offered) << c.name;
    }
    EXPECT_EQ(titles(menuFor(defaults, TargetKind::none, std::nullopt, true)).at(1), "Mute");
}

TEST(TargetMenu, HiddenKindsAreReadAndStoredExactly) {
    using TargetVisibility::hidden;
    using TargetVisibility::store;
    EXPECT_EQ(hidden("obs,,hueLight,bogus"),
              (std::set<TargetKind>{TargetKind::obs, TargetKind::hueLight}));
    EXPECT_EQ(hidden("obs, hueLight"), (std::set<TargetKind>{TargetKind::obs}));
    EXPECT_EQ(hidden("OBS"), std::set<TargetKind>{});
    EXPECT_EQ(hidden(std::nullopt), TargetVisibility::hiddenByDefault());
    EXPECT_TRUE(hidden(std::string()).empty());

    EXPECT_EQ(store({TargetKind::obs, TargetKind::hueLight, TargetKind::daw}), "daw,hueLight,obs");
    EXPECT_EQ(store({TargetKind::appleMusicVolume, TargetKind::appLink}),
              "appLink,appleMusicVolume");
    EXPECT_EQ(store({}), "");

    InMemoryStore defaults;
    const auto kinds = TargetVisibility::menuKinds(defaults, "obs,hueLight,shift,none",
                                                   TargetKind::obs, false, true, false);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), TargetKind::obs), kinds.end());
    EXPECT_EQ(std::find(kinds.begin(), kinds.end(), TargetKind::hueLight), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), TargetKind::shift), kinds.end());
    EXPECT_EQ(kinds.front(), TargetKind::none);
}

TEST(TargetMenu, LockedControlsOpenNoMenu) {
    InMemoryStore defaults;
    EncoderMapping mapping = EncoderMapping::factoryDefault(3);
    mapping.lock();
    TargetMenu menu = TargetMenu::make(mapping, "Reserved", defaults, std::nullopt, false, true);
    EXPECT_FALSE(menu.opens);
    EXPECT_TRUE(menu.rows.empty());
    EXPECT_EQ(menu.tooltip, "Locked: reserved for another app");
    mapping.name = "Ableton Push";
    menu = TargetMenu::make(mapping, "Reserved", defaults, std::nullopt, false, true);
    EXPECT_EQ(menu.tooltip, "Locked for Ableton Push");
}

TEST(TargetMenu, ChoosingWritesOnlyTheKind) {
    test::EngineFixture fixture;
    ControlEngine& engine = fixture.make();
    engine.modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(256 + 5);
        mapping.name = "Lamp";
        mapping.onColor = 40;
        config.setMapping(mapping);
    });
    const EncoderMapping before = engine.config().mapping(256 + 5);

    TargetMenu::choose(engine, 256 + 5, TargetKind::hueLight);

    EncoderMapping expected = before;
    expected.kind = TargetKind::hueLight;
    EXPECT_EQ(engine.config().mapping(256 + 5), expected);
    EXPECT_EQ(engine.config().mapping(5).kind, TargetKind::none);
}

// There are no Shortcuts-app shortcuts on Linux: the menu offers the kind disabled with the
// reason, and choosing it anyway writes nothing. A control that already has the kind (from a
// shared file) keeps it, shown as its current kind.
TEST(TargetMenu, ShortcutsAreOfferedDisabledWithTheReasonAndNeverWritten) {
    InMemoryStore defaults;
    for (const TargetKind current : {TargetKind::none, TargetKind::shortcut}) {
        const TargetMenu menu = menuFor(defaults, current);
        for (const TargetMenu::Row& row : menu.rows) {
            SCOPED_TRACE(row.title);
            EXPECT_EQ(row.isEnabled, row.kind != TargetKind::shortcut);
            EXPECT_EQ(row.help.empty(), row.isEnabled);
            EXPECT_EQ(row.isChecked, row.kind == current);
        }
    }
    const auto reason = TargetKindDisplay::unavailableReason(TargetKind::shortcut);
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find("Linux has none"), std::string_view::npos) << *reason;

    test::EngineFixture fixture;
    ControlEngine& engine = fixture.make();
    TargetMenu::choose(engine, 5, TargetKind::shortcut);
    EXPECT_EQ(engine.config().mapping(5).kind, TargetKind::none);
}

// The music player's kind is named after the configured player where its desktop entry is
// known ("Rhythmbox"), else "Music player"; the stored raw value stays "appleMusicVolume".
TEST(TargetKindDisplay, TheMusicPlayerIsNamedAfterThePlayer) {
    const auto names = [] {
        return std::vector<std::string>{
            std::string(TargetKindDisplay::shortLabel(TargetKind::appleMusicVolume)),
            TargetKindDisplay::label(TargetKind::appleMusicVolume),
            TargetKindDisplay::padLabel(TargetKind::appleMusicVolume)};
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Music player", "Music Player Volume",
                                                 "Music player Play/Pause"}));
    MusicPlayerName::set("Rhythmbox");
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Rhythmbox", "Rhythmbox Volume", "Rhythmbox Play/Pause"}));
    InMemoryStore defaults;
    EXPECT_EQ(titles(menuFor(defaults, TargetKind::none)).at(3), "Rhythmbox");
    MusicPlayerName::set(std::string("  "));
    EXPECT_EQ(names().front(), "Music player") << "a blank name counts as none";
    MusicPlayerName::set(std::nullopt);
    EXPECT_EQ(rawValue(TargetKind::appleMusicVolume), "appleMusicVolume");
}

TEST(TargetKindDisplay, DefaultSymbols) {
    EXPECT_EQ(TargetKindDisplay::defaultSymbol(TargetKind::none), std::nullopt);
    EXPECT_EQ(TargetKindDisplay::defaultSymbol(TargetKind::systemVolume), "speaker.wave.2.fill");
    EXPECT_EQ(TargetKindDisplay::defaultSymbol(TargetKind::spotifyVolume),
              "app:com.spotify.client");
    EXPECT_EQ(TargetKindDisplay::defaultSymbol(TargetKind::appLink), "link");
    EXPECT_EQ(TargetKindDisplay::shortLabel(TargetKind::hueLight, true), "Hue");
}

}  // namespace
}  // namespace veldrin::target_menu_tests
