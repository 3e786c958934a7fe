#include "Veldrin/UI/Models/Inspector/AppearanceStrip.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Veldrin/UI/Models/Common/IconAvailability.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"

namespace veldrin::test::appearance_strip_tests {
namespace {

using test::configWith;
using test::InspectorFixture;

// A system that has the named symbols and applications.
struct Icons : IconAvailability {
    std::set<std::string, std::less<>> symbols;
    std::set<std::string, std::less<>> apps;
    bool hasSymbol(std::string_view symbol) const override { return symbols.contains(symbol); }
    bool hasApp(std::string_view appID) const override { return apps.contains(appID); }
};

TEST(AppearanceStrip, TheIconLabelFallsBackToTheKindsSymbolThenADashedCircle) {
    Icons icons;
    icons.apps = {"com.spotify.client"};
    InspectorFixture x;
    x.assign(1, TargetKind::uaConsole);
    const struct {
        const char* name;
        std::int64_t id;
        std::optional<std::string> icon;
        const char* drawn;
        const char* tooltip;
    } cases[] = {
        {"nothing", 0, std::nullopt, "circle.dashed", "Choose an icon for this knob's label"},
        {"the kind's", 1, std::nullopt, "slider.vertical.3",
         "Choose an icon for this knob's label"},
        {"its own", 1, "dial.medium.fill", "dial.medium.fill", "Icon: Dial"},
        {"an installed app", 0, "app:com.spotify.client", "app:com.spotify.client",
         "Icon: Spotify"},
        {"a missing app", 0, "app:com.apple.Music", "music.note", "Icon: Music"},
        {"outside the catalog", 0, "app:org.example.Other", "music.note",
         "Icon: app:org.example.Other"},
    };
    for (const auto& c : cases) {
        AppearanceStrip::setIcon(*x.engine, c.id, c.icon);
        const KnobInspector inspector = x.at(c.id);
        const auto label = AppearanceStrip(inspector, icons).iconLabel();
        EXPECT_EQ(label.icon, c.drawn) << c.name;
        EXPECT_EQ(label.tooltip, c.tooltip) << c.name;
    }
}

TEST(AppearanceStrip, TheColorTooltipsSayWhetherTheControlHasALight) {
    ControllerLayout unlit = ControllerLayout::twister();
    unlit.configKey = "VeldrinCore.config.unlit.v1";
    unlit.lightable = std::vector<bool>(16, false);
    Icons icons;
    InspectorFixture lit;
    InspectorFixture dark({}, unlit);
    using Color = AppearanceStrip::Color;
    const KnobInspector litKnob = lit.at(0);
    const KnobInspector darkKnob = dark.at(0);
    const AppearanceStrip litStrip(litKnob, icons);
    const AppearanceStrip darkStrip(darkKnob, icons);
    EXPECT_EQ(litStrip.colorMenu(Color::off).tooltip,
              "Switch LED color while unlit (sent to the Twister). Off makes it dark; None uses "
              "the color set in the Midi Fighter Utility.");
    EXPECT_EQ(litStrip.colorMenu(Color::on).tooltip,
              "Switch LED color while lit. Off makes it dark; None uses the color set in the Midi "
              "Fighter Utility.");
    EXPECT_EQ(darkStrip.colorMenu(Color::off).tooltip,
              "Color while off, shown in the window (this control has no light of its own).");
    EXPECT_EQ(darkStrip.colorMenu(Color::on).tooltip,
              "Color while on, and for its level, shown in the window (this control has no "
              "light of its own).");
}

TEST(AppearanceStrip, EachMenuWritesItsOneField) {
    Icons icons;
    InspectorFixture x(configWith(259, [](EncoderMapping& m) { m.name = "Shifted"; }));
    const EncoderMapping before = x.mapping(259);
    using Color = AppearanceStrip::Color;
    AppearanceStrip::setColor(*x.engine, 259, Color::off, 53);
    AppearanceStrip::setColor(*x.engine, 259, Color::on, 0);
    AppearanceStrip::setIcon(*x.engine, 259, "star.fill");
    EncoderMapping expected = before;
    expected.offColor = 53;
    expected.onColor = 0;
    expected.icon = "star.fill";
    EXPECT_EQ(x.mapping(259), expected);
    EXPECT_EQ(x.mapping(3).offColor, std::nullopt);  // the main layer keeps its own

    const KnobInspector inspector = x.at(259);
    const AppearanceStrip strip(inspector, icons);
    EXPECT_EQ(strip.colorMenu(Color::off).title, "Off");
    EXPECT_EQ(strip.colorMenu(Color::off).value, 53);
    EXPECT_EQ(strip.colorMenu(Color::on).title, "On");
    EXPECT_EQ(strip.colorMenu(Color::on).value, 0);
    AppearanceStrip::setColor(*x.engine, 259, Color::off, std::nullopt);
    EXPECT_EQ(x.mapping(259).offColor, std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::appearance_strip_tests
