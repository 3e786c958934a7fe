#include "Veldrin/UI/Models/Common/KnobIcons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Support/FakeWorkspace.h"
#include "Veldrin/UI/Models/Common/IconAvailability.h"
#include "Veldrin/UI/Models/Common/MutedIcon.h"
#include "Veldrin/UI/Models/Inspector/NumberField.h"
#include "Veldrin/UI/Models/Shell/DesktopIconAvailability.h"

namespace veldrin::knob_icons_tests {
namespace {

// The system's icons as a test lists them, counting how often each was asked for.
struct ListedIcons : IconAvailability {
    std::set<std::string, std::less<>> symbols;
    std::set<std::string, std::less<>> apps;
    mutable int symbolQuestions = 0;
    bool hasSymbol(std::string_view symbol) const override {
        ++symbolQuestions;
        return symbols.contains(symbol);
    }
    bool hasApp(std::string_view appID) const override { return apps.contains(appID); }
};

std::vector<std::string> groupNames(const std::vector<KnobIcons::Group>& groups) {
    std::vector<std::string> names;
    for (const auto& group : groups) names.push_back(group.name);
    return names;
}

TEST(KnobIcons, CatalogHasSixGroupsOf89UniqueSymbols) {
    std::set<std::string_view> symbols, names;
    std::size_t count = 0;
    for (const auto& group : KnobIcons::rawGroups()) {
        for (const auto& entry : group.symbols) {
            symbols.insert(entry.symbol);
            names.insert(entry.name);
            ++count;
        }
    }
    EXPECT_EQ(groupNames(KnobIcons::rawGroups()),
              (std::vector<std::string>{"Speakers & listening", "Sources & instruments", "Mixing",
                                        "Lights & home", "Media & apps", "General"}));
    EXPECT_EQ(count, 89u);
    EXPECT_EQ(symbols.size(), 89u);
    EXPECT_EQ(names.size(), 89u);
}

TEST(KnobIcons, OfferedGroupsKeepOnlyWhatTheSystemHas) {
    ListedIcons icons;
    icons.symbols = {"dial.medium.fill", "star.fill"};
    KnobIcons catalog(icons);
    EXPECT_EQ(groupNames(catalog.groups()), (std::vector<std::string>{"Mixing", "General"}));
    EXPECT_EQ(catalog.groups()[0].symbols,
              (std::vector<KnobIcons::Symbol>{{"dial.medium.fill", "Dial"}}));

    ListedIcons withMusic;
    withMusic.apps = {"com.apple.Music"};
    KnobIcons appsCatalog(withMusic);
    ASSERT_EQ(groupNames(appsCatalog.groups()), (std::vector<std::string>{"Apps"}));
    EXPECT_EQ(appsCatalog.groups()[0].symbols,
              (std::vector<KnobIcons::Symbol>{{"app:com.apple.Music", "Music"}}));

    // Worked out once: a later change of the system shows after a restart.
    const int asked = icons.symbolQuestions;
    icons.symbols.insert("heart.fill");
    EXPECT_EQ(catalog.groups()[1].symbols.size(), 1u);
    EXPECT_EQ(icons.symbolQuestions, asked);
}

TEST(KnobIcons, NamesOfIcons) {
    EXPECT_EQ(KnobIcons::name("dial.medium.fill"), "Dial");
    EXPECT_EQ(KnobIcons::name("music.note"), "Music");
    EXPECT_EQ(KnobIcons::name("app:com.apple.Music"), "Music");
    EXPECT_EQ(KnobIcons::name("app:org.example.player"), "app:org.example.player");
    EXPECT_EQ(KnobIcons::name("custom.symbol"), "custom.symbol");
}

TEST(KnobIcons, DesktopFindsApplicationsByTheirDesktopEntries) {
    test::FakeWorkspace workspace;
    workspace.names["spotify.desktop"] = "Spotify";
    DesktopIconAvailability desktop(workspace);
    KnobIcons catalog(desktop);
    ASSERT_FALSE(catalog.groups().empty());
    EXPECT_EQ(catalog.groups()[0].name, "Apps");
    EXPECT_EQ(catalog.groups()[0].symbols,
              (std::vector<KnobIcons::Symbol>{{"app:com.spotify.client", "Spotify"}}));
    EXPECT_TRUE(desktop.hasApp("spotify.desktop"));
    EXPECT_FALSE(desktop.hasApp(""));
    EXPECT_TRUE(desktop.hasSymbol("speaker.slash.fill"));
    EXPECT_FALSE(desktop.hasSymbol("homepod.fill"));
}

TEST(MutedIcon, SlashedCandidatesInOrder) {
    ListedIcons icons;
    icons.symbols = {"speaker.slash.fill", "speaker.wave.2.slash", "mic.slash", "bell.slash.fill",
                     "bell.slash"};
    MutedIcon muted(icons);
    EXPECT_EQ(muted.slashedName("speaker.wave.2.fill"), "speaker.slash.fill");
    EXPECT_EQ(muted.slashedName("bell.fill"), "bell.slash.fill");
    EXPECT_EQ(muted.slashedName("mic.fill"), "mic.slash");
    EXPECT_EQ(muted.slashedName("star.fill"), std::nullopt);

    const int asked = icons.symbolQuestions;
    icons.symbols.insert("star.slash.fill");
    EXPECT_EQ(muted.slashedName("star.fill"), std::nullopt);  // a missing answer is kept too
    EXPECT_EQ(icons.symbolQuestions, asked);
}

TEST(MutedIcon, WhenAControlCountsAsMuted) {
    const auto mapping = [](TargetKind kind, std::string push = {}) {
        EncoderMapping m = EncoderMapping::factoryDefault(0);
        m.kind = kind;
        m.uaPush = push;
        return m;
    };
    struct Case {
        const char* name;
        EncoderMapping mapping;
        std::optional<bool> indicator;
        bool muted;
    };
    const Case cases[] = {
        {"volume on", mapping(TargetKind::systemVolume), true, true},
        {"volume off", mapping(TargetKind::systemVolume), false, false},
        {"volume unknown", mapping(TargetKind::systemVolume), std::nullopt, false},
        {"UA mute", mapping(TargetKind::uaConsole, "Mute"), true, true},
        {"UA bypass path", mapping(TargetKind::uaConsole, "sends/0/Bypass/"), true, true},
        {"UA solo", mapping(TargetKind::uaConsole, "Solo"), true, false},
        {"UA mute off", mapping(TargetKind::uaConsole, "Mute"), false, false},
        {"Hue", mapping(TargetKind::hueLight), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MutedIcon::isMuted(c.mapping, c.indicator), c.muted) << c.name;
    }
}

TEST(NumberField, KeepsMIDINumbersWithin0To127) {
    EXPECT_EQ(NumberField::clamped(200), 127);
    EXPECT_EQ(NumberField::clamped(-5), 0);
    EXPECT_EQ(NumberField::clamped(64), 64);
}

}  // namespace
}  // namespace veldrin::knob_icons_tests
