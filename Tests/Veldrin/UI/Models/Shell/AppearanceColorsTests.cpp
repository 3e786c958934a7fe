#include "Veldrin/UI/Models/Shell/AppearanceColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/LEDRingView.h"
#include "Veldrin/UI/Models/Dashboard/FaceFaderView.h"
#include "Veldrin/UI/Models/Dashboard/KnobCardModel.h"
#include "Veldrin/UI/Models/Dashboard/KnobGridModel.h"

namespace veldrin::test::appearance_colors_tests {
namespace {

using ColorContrast::over;
using ColorContrast::ratio;

TEST(ColorContrast, MeasuresAsTheGuidelinesDo) {
    EXPECT_NEAR(ratio(Color8::gray(0), Color8::gray(255)), 21.0, 1e-9);
    EXPECT_NEAR(ratio(Color8::gray(255), Color8::gray(255)), 1.0, 1e-9);
    // Mid gray on white, the usual example: 3.95:1.
    EXPECT_NEAR(ratio(Color8::gray(128), Color8::gray(255)), 3.95, 0.01);
    // Pure red on white: 4.0:1.
    EXPECT_NEAR(ratio(Color8{255, 0, 0, 1}, Color8::gray(255)), 4.0, 0.01);
    // A see-through text is measured as it shows: black at half opacity on white is mid gray.
    EXPECT_EQ(over(Color8::gray(0).at(0.5), Color8::gray(255)), Color8::gray(128));
    EXPECT_NEAR(ratio(Color8::gray(0).at(0.5), Color8::gray(255)), 3.95, 0.01);
}

// Every text the app draws, on everything it is drawn on, in both looks: the dashboard's panel
// is translucent, so it is measured over a black and over a white desktop.
TEST(AppearanceColors, EveryTextReadsAtLevelAAInBothLooks) {
    struct Pair {
        std::string text;
        std::string background;
        Color8 foreground;
        Color8 behind;
    };
    for (const bool dark : {false, true}) {
        const AppearanceColors& c = AppearanceColors::of(dark);
        std::vector<Pair> pairs;
        auto add = [&](const std::string& text, Color8 foreground, const std::string& background,
                       Color8 behind) {
            pairs.push_back({text, background, foreground, behind});
        };

        // Windows, dialogs, fields, buttons, tooltips, menus and their chosen rows.
        add("window text", c.windowText, "window", c.window);
        add("secondary text", c.secondary(), "window", c.window);
        add("small print", c.tertiary(), "window", c.window);
        add("link", c.link, "window", c.window);
        add("visited link", c.linkVisited, "window", c.window);
        add("success", c.success, "window", c.window);
        add("error", c.error, "window", c.window);
        add("warning", c.warning, "window", c.window);
        add("warning", c.warning, "settings section", c.base);
        add("field text", c.text, "field", c.base);
        add("placeholder", c.secondary(), "field", c.base);
        add("link", c.link, "field", c.base);
        add("button text", c.buttonText, "button", c.button);
        add("tooltip", c.toolTipText, "tooltip", c.toolTipBase);
        add("chosen text (pill, badge, menu row)", c.highlightedText, "accent", c.highlight);

        // The dashboard: the header, the bank bar and the cards on the panel's background.
        KnobCardModel::Context selected;
        selected.isSelected = true;
        const KnobCardModel card(KnobCardInputs{}, {});
        const KnobCardModel chosen(KnobCardInputs{}, selected);
        for (const Color8 desktop : {Color8::gray(0), Color8::gray(255)}) {
            const std::string on = desktop.red == 0 ? " over black" : " over white";
            const Color8 panel = over(c.window.at(AppearanceColors::kPanelOpacity), desktop);
            const Color8 pill = over(c.windowText.at(AppearanceColors::kPillOpacity), panel);
            const Color8 cardFill = over(c.resolve(*card.frame().fill), panel);
            const Color8 chosenFill = over(c.resolve(*chosen.frame().fill), panel);
            const Color8 banner = over(c.highlight.at(0.1), panel);
            add("title", c.windowText, "panel" + on, panel);
            add("connection line", c.secondary(), "panel" + on, panel);
            add("MIDI error", c.error, "panel" + on, panel);
            // The inspector: warnings on its background and in its sections' boxes.
            add("warning", c.warning, "panel" + on, panel);
            add("warning", c.warning, "inspector section" + on,
                over(c.windowText.at(0.045), panel));
            add("bank number", c.secondary(), "bank pill" + on, pill);
            add("label", c.resolve(DrawColor::primary()), "card" + on, cardFill);
            add("free label, number", c.resolve(DrawColor::secondary()), "card" + on, cardFill);
            add("label", c.resolve(DrawColor::primary()), "chosen card" + on, chosenFill);
            add("free label, number", c.resolve(DrawColor::secondary()), "chosen card" + on,
                chosenFill);
            add("offer", c.windowText, "new-controller banner" + on, banner);
        }

        for (const Pair& pair : pairs) {
            EXPECT_GE(ratio(pair.foreground, pair.behind), ColorContrast::kTextMinimum)
                << (dark ? "dark: " : "light: ") << pair.text << " on " << pair.background;
        }
    }
}

// Every control's shape (a knob's disc, a fader's slot or segments, a pad's outline) on a card
// and on a face, in both looks, over a black and a white desktop: its edge reads at 3:1 or
// better on what is behind it. The edge is drawn at full strength also over a dimmed (free or
// silenced) control, which is what lets its shape show.
TEST(AppearanceColors, EveryControlsShapeReadsAtThreeToOneInBothLooks) {
    constexpr double kShapeMinimum = 3.0;
    struct Control {
        std::string name;
        std::vector<Mark> edges;
    };
    auto controls = [](bool fillsPlace) {
        std::vector<Control> all;
        for (const char* style : {"ring", "pot", "encoder"}) {
            LEDRingView knob;
            knob.knobStyle = style;
            knob.fillsPlace = fillsPlace;
            all.push_back({std::string("knob ") + style, {knob.outline(64, 64)}});
        }
        LEDRingView fader;
        fader.isFader = true;
        fader.fillsPlace = fillsPlace;
        all.push_back({"fader", {fader.outline(40, 76)}});
        for (const char* shape :
             {"square", "round", "wide", "diamond", "triangle", "smallSquare"}) {
            LEDRingView pad;
            pad.isPad = true;
            pad.padShape = shape;
            pad.fillsPlace = fillsPlace;
            all.push_back({std::string("pad ") + shape, {pad.outline(64, 64)}});
        }
        if (fillsPlace) {
            FaceFaderView slot;
            all.push_back({"face fader", slot.outlines(20, 120)});
            FaceFaderView lights;
            lights.segments = 6;
            all.push_back({"face fader lights", lights.outlines(20, 120)});
        }
        return all;
    };

    for (const bool dark : {false, true}) {
        const AppearanceColors& c = AppearanceColors::of(dark);
        const KnobCardModel card(KnobCardInputs{}, {});
        KnobCardModel::Context selected;
        selected.isSelected = true;
        const KnobCardModel chosen(KnobCardInputs{}, selected);
        for (const Color8 desktop : {Color8::gray(0), Color8::gray(255)}) {
            const Color8 panel = over(c.window.at(AppearanceColors::kPanelOpacity), desktop);
            const std::vector<std::pair<std::string, Color8>> cards{
                {"card", over(c.resolve(*card.frame().fill), panel)},
                {"chosen card", over(c.resolve(*chosen.frame().fill), panel)}};
            const Color8 face = over(c.resolve(KnobGridModel::FaceLayout{}.bodyFill), panel);
            auto check = [&](const std::vector<Control>& all, const std::string& where,
                             Color8 behind) {
                for (const Control& control : all) {
                    ASSERT_FALSE(control.edges.empty()) << control.name;
                    for (const Mark& edge : control.edges) {
                        ASSERT_TRUE(edge.stroke.has_value()) << control.name;
                        EXPECT_GE(ratio(c.resolve(*edge.stroke), behind), kShapeMinimum)
                            << (dark ? "dark: " : "light: ") << control.name << " on " << where
                            << (desktop.red == 0 ? " over black" : " over white");
                    }
                }
            };
            for (const auto& [where, behind] : cards) check(controls(false), where, behind);
            check(controls(true), "face", face);
        }
    }
}

}  // namespace
}  // namespace veldrin::test::appearance_colors_tests
