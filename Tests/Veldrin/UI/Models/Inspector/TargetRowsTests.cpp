#include "Veldrin/UI/Models/Inspector/TargetRows.h"

#include <gtest/gtest.h>

#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/WheelItemRow.h"

namespace veldrin::test::target_rows_tests {
namespace {

using test::configWith;
using test::InspectorFixture;
using Control = TargetRow::Control;

ControllerLayout pads() {
    return test::faceBoxLayout({ControlKind::pad, ControlKind::pad}, Face{300, 200, 12, {}});
}

ControllerLayout fadersWithoutPress() {
    ControllerLayout layout =
        test::faceBoxLayout({ControlKind::fader, ControlKind::fader}, Face{300, 200, 12, {}});
    layout.pressable = std::vector<bool>{false, false};
    return layout;
}

// Each row as "<label>" with "*" when it carries the attention ring; rows without a label by
// what they are.
std::vector<std::string> shape(const std::vector<TargetRow>& rows) {
    std::vector<std::string> out;
    for (const TargetRow& row : rows) {
        std::string name = row.label;
        switch (row.control) {
            case Control::caption:
                name = "caption";
                break;
            case Control::uaLearn:
                name = "learn";
                break;
            case Control::wheelItem:
                name = "item " + std::to_string(row.index);
                break;
            case Control::addWheelItem:
                name = "add";
                break;
            case Control::appControls:
                name = "app rows";
                break;
            case Control::handOff:
                name = "hand-off";
                break;
            default:
                break;
        }
        out.push_back(name + (row.hasAttention ? "*" : ""));
    }
    return out;
}

std::vector<TargetRow> rowsOf(InspectorFixture& x, std::int64_t id, bool flagged = false,
                              const InspectorSources& sources = {}) {
    const KnobInspector knob =
        x.at(id, flagged ? std::optional<int>(static_cast<int>(id)) : std::nullopt);
    return TargetRows(knob, sources).rows();
}

const TargetRow* find(const std::vector<TargetRow>& rows, const std::string& label) {
    for (const TargetRow& row : rows) {
        if (row.label == label) return &row;
    }
    return nullptr;
}

using V = std::vector<std::string>;

TEST(TargetRows, EachKindGetsItsRowsByWhatTheControlCanDo) {
    struct Case {
        const char* name;
        TargetKind kind;
        V knob;
        V pad;
        V fader;  // a fader that cannot be pressed
    };
    const Case cases[] = {
        {"none", TargetKind::none, {}, {}, {}},
        {"system volume", TargetKind::systemVolume, {}, {}, {}},
        {"Spotify", TargetKind::spotifyVolume, {}, {}, {}},
        {"Music", TargetKind::appleMusicVolume, {}, {}, {}},
        {"keys",
         TargetKind::keyboard,
         {"Turn right*", "Turn left", "Press", "Sensitivity", "Level from"},
         {"Press*", "On / off from"},
         {"Turn right*", "Turn left", "Sensitivity", "Level from"}},
        {"shortcut",
         TargetKind::shortcut,
         {"On press*", "On turn", "Level from"},
         {"On press*", "On / off from"},
         {"On press*", "On turn", "Level from"}},
        {"command",
         TargetKind::command,
         {"On press*", "On turn", "Level from"},
         {"On press*", "On / off from"},
         {"On turn*", "Level from"}},
        {"UA Console",
         TargetKind::uaConsole,
         {"Channel*", "Turn", "Push", "learn"},
         {"Channel*", "Press", "learn"},
         {"Channel*", "Turn", "learn"}},
        {"Hue", TargetKind::hueLight, {"Light*", "Adjusts"}, {"Light*"}, {"Light*", "Adjusts"}},
        {"Shift", TargetKind::shift, {"Press"}, {"Press"}, {"Press"}},
        {"app", TargetKind::app, {"app rows"}, {"app rows"}, {"app rows"}},
        {"OBS", TargetKind::obs, {"hand-off*"}, {"hand-off*"}, {"hand-off*"}},
    };
    InspectorFixture knob;
    InspectorFixture pad({}, pads());
    InspectorFixture fader({}, fadersWithoutPress());
    for (const Case& c : cases) {
        for (InspectorFixture* x : {&knob, &pad, &fader}) {
            x->assign(1, c.kind);
            x->assign(257, c.kind);
        }
        EXPECT_EQ(shape(rowsOf(knob, 1, true)), c.knob) << c.name << " on a knob";
        EXPECT_EQ(shape(rowsOf(pad, 1, true)), c.pad) << c.name << " on a pad";
        EXPECT_EQ(shape(rowsOf(fader, 1, true)), c.fader) << c.name << " on a fader";
        // The Shift layer is judged by its physical control.
        EXPECT_EQ(shape(rowsOf(pad, 257, true)), c.pad) << c.name << " on a pad's Shift layer";
    }
}

TEST(TargetRows, KeyRowsNameTheirFieldsByLayerAndPlaceholderAndRingByKind) {
    InspectorFixture x;
    x.assign(5, TargetKind::keyboard);
    x.assign(261, TargetKind::keyboard);
    auto rows = rowsOf(x, 5);
    EXPECT_EQ(find(rows, "Turn right")->keyFieldID, "5.right");
    EXPECT_EQ(find(rows, "Turn left")->keyFieldID, "5.left");
    EXPECT_EQ(find(rows, "Press")->keyFieldID, "5.push");
    EXPECT_EQ(find(rowsOf(x, 261), "Press")->keyFieldID, "261.push");
    EXPECT_EQ(find(rows, "Level from")->placeholder, "None (re-centers)");
    EXPECT_TRUE(find(rows, "Level from")->allowsNone);
    // Unflagged, nothing carries the ring.
    for (const TargetRow& row : rows) EXPECT_FALSE(row.hasAttention) << row.label;

    x.assign(6, TargetKind::shortcut);
    EXPECT_EQ(find(rowsOf(x, 6), "Level from")->placeholder, "None");
    EXPECT_EQ(find(rowsOf(x, 6), "On press")->placeholder, "Shortcut");
    EXPECT_FALSE(find(rowsOf(x, 6), "On press")->allowsNone);
}

TEST(TargetRows, SensitivityStepsWithinOneToEightAndShowsAStoredValueAsItIs) {
    InspectorFixture x(configWith(5, [](EncoderMapping& m) {
        m.kind = TargetKind::keyboard;
        m.keyStep = 12;
    }));
    auto sensitivity = [&] { return *find(rowsOf(x, 5), "Sensitivity"); };
    EXPECT_EQ(sensitivity().text, "Every 12 steps");
    EXPECT_EQ(sensitivity().value, 12);
    // Showing the rows writes nothing, even for a value out of range.
    EXPECT_EQ(x.mapping(5).keyStep, 12);

    TargetRows::stepKeyStep(*x.engine, 5, -1);
    EXPECT_EQ(x.mapping(5).keyStep, 8);
    TargetRows::stepKeyStep(*x.engine, 5, +1);
    EXPECT_EQ(x.mapping(5).keyStep, 8);
    for (int i = 0; i < 9; ++i) TargetRows::stepKeyStep(*x.engine, 5, -1);
    EXPECT_EQ(x.mapping(5).keyStep, 1);
    EXPECT_EQ(sensitivity().text, "Every step");
    TargetRows::stepKeyStep(*x.engine, 5, +1);
    EXPECT_EQ(sensitivity().text, "Every 2 steps");
}

TEST(TargetRows, RefreshShowsOnlyWithAStatusShortcutAndKeepsTheIntervalWhenHidden) {
    InspectorFixture x;
    x.assign(2, TargetKind::shortcut);
    EXPECT_EQ(find(rowsOf(x, 2), "Refresh"), nullptr);
    TargetRows::setText(*x.engine, 2, TargetField::statusShortcut, "Get Volume");
    const auto rows = rowsOf(x, 2);
    const TargetRow* refresh = find(rows, "Refresh");
    ASSERT_NE(refresh, nullptr);
    std::vector<std::string> titles;
    for (const auto& option : refresh->options) {
        titles.push_back(option.title + (option.isCurrent ? " ✓" : ""));
    }
    EXPECT_EQ(titles, (V{"After turns & presses", "Every 2 s", "Every 5 s ✓", "Every 10 s",
                         "Every 30 s", "Every 60 s"}));
    TargetRows::choose(*x.engine, 2, TargetField::statusInterval, 0);
    EXPECT_EQ(x.mapping(2).statusInterval, 0);
    TargetRows::setText(*x.engine, 2, TargetField::statusShortcut, "");
    EXPECT_EQ(find(rowsOf(x, 2), "Refresh"), nullptr);
    EXPECT_EQ(x.mapping(2).statusInterval, 0);
}

TEST(TargetRows, UARowsSayWhatTurningAndPressingDo) {
    InspectorFixture x;
    x.assign(2, TargetKind::uaConsole);
    const auto rows = rowsOf(x, 2);
    EXPECT_EQ(find(rows, "Turn")->field, TargetField::uaTurn);
    EXPECT_EQ(find(rows, "Turn")->help,
              "What turning the knob adjusts; the ring follows it, including changes made in UAD "
              "Console");
    EXPECT_EQ(find(rows, "Push")->field, TargetField::uaPush);
    EXPECT_EQ(find(rows, "Push")->help,
              "What pressing toggles; the switch LED lights while it's on (muted, soloed, send "
              "off…)");
    TargetRows::setText(*x.engine, 2, TargetField::uaPush, "Solo");
    EXPECT_EQ(x.mapping(2).uaPush, "Solo");
}

TEST(TargetRows, CommandRowsHelpAndPromptFollowTheControl) {
    InspectorFixture knob;
    knob.assign(3, TargetKind::command);
    const auto rows = rowsOf(knob, 3);
    EXPECT_EQ(find(rows, "On press")->placeholder, "e.g. ssh amp 'power on'");
    EXPECT_EQ(find(rows, "On turn")->placeholder, "None");
    EXPECT_EQ(find(rows, "Level from")->help.substr(0, 34), "Prints the level for the ring (a n");
    InspectorFixture pad({}, pads());
    pad.assign(1, TargetKind::command);
    EXPECT_EQ(find(rowsOf(pad, 1), "On / off from")->help,
              "Prints on or off (or JSON like {\"on\": true}), for whether the pad shows as on.");
}

TEST(TargetRows, HueAdjustsListsWhatTheLightSupportsPlusTheStoredControl) {
    HueResource bulb;
    bulb.hueID = "12";
    bulb.name = "Desk";
    bulb.supports = std::set<HueControl>{HueControl::brightness};
    HueResource plug;
    plug.hueID = "13";
    plug.name = "Plug";
    plug.supports = std::set<HueControl>{};
    InspectorSources sources;
    sources.hueResources = [&] { return std::vector<HueResource>{bulb, plug}; };
    auto adjusts = [&](InspectorFixture& x, std::int64_t id) {
        V titles;
        const auto rows = rowsOf(x, id, false, sources);
        const TargetRow* row = find(rows, "Adjusts");
        if (!row) return titles;
        for (const auto& option : row->options) titles.push_back(option.title);
        return titles;
    };
    InspectorFixture x(configWith(4, [](EncoderMapping& m) {
        m.kind = TargetKind::hueLight;
        m.parameter = "12";
        m.hueControl = HueControl::color;
    }));
    EXPECT_EQ(adjusts(x, 4), (V{"Brightness", "Color"}));
    EXPECT_EQ(find(rowsOf(x, 4, false, sources), "Adjusts")->help,
              "Color bulbs only; keeps their saturation (raised to full only if the lights are "
              "white)");
    TargetRows::choose(*x.engine, 4, TargetField::hueControl, 0);
    EXPECT_EQ(x.mapping(4).hueControl, HueControl::brightness);
    EXPECT_EQ(find(rowsOf(x, 4, false, sources), "Adjusts")->help,
              "Turning all the way down turns the light off");
    EXPECT_EQ(adjusts(x, 4), (V{"Brightness"}));

    // Each control has a help text of its own.
    std::set<std::string> helps;
    for (double place = 0; place < 4; ++place) {
        TargetRows::choose(*x.engine, 4, TargetField::hueControl, place);
        helps.insert(find(rowsOf(x, 4, false, sources), "Adjusts")->help);
    }
    EXPECT_EQ(helps, (std::set<std::string>{
                         "Turning all the way down turns the light off",
                         "Color bulbs only; keeps their saturation (raised to full only if the "
                         "lights are white)",
                         "Color bulbs only", "White-ambiance and color bulbs; knob up is cooler"}));
    TargetRows::choose(*x.engine, 4, TargetField::hueControl, 0);

    // A light the client does not list offers every control.
    TargetRows::setText(*x.engine, 4, TargetField::parameter, "group:7");
    EXPECT_EQ(adjusts(x, 4), (V{"Brightness", "Color", "Saturation", "Color temperature"}));
    EXPECT_EQ(find(rowsOf(x, 4, false, sources), "Adjusts")->options.front().isCurrent, true);

    // An on/off device: the caption on a knob, nothing more on a pad.
    TargetRows::setText(*x.engine, 4, TargetField::parameter, "13");
    EXPECT_EQ(shape(rowsOf(x, 4, false, sources)), (V{"Light", "caption"}));
    EXPECT_EQ(rowsOf(x, 4, false, sources).back().text,
              "On and off only: turning up switches it on, down to zero off; pressing switches "
              "it.");
    InspectorFixture pad(configWith(0,
                                    [](EncoderMapping& m) {
                                        m.kind = TargetKind::hueLight;
                                        m.parameter = "13";
                                    }),
                         pads());
    EXPECT_EQ(shape(rowsOf(pad, 0, false, sources)), (V{"Light"}));
}

TEST(TargetRows, WheelShowsItemsOnlyForItsOwnItemsAndRingsTheAddMenuWhileEmpty) {
    InspectorFixture x;
    x.assign(7, TargetKind::wheel);
    EXPECT_EQ(shape(rowsOf(x, 7, true)), (V{"Shows", "Choose when you stop turning", "add*"}));
    const auto shows = *find(rowsOf(x, 7), "Shows");
    V titles;
    for (const auto& option : shows.options) titles.push_back(option.title);
    EXPECT_EQ(titles, (V{"My Items", "Audio Outputs", "Running Apps", "App Switcher", "OBS Scenes",
                         "Setups", "Scenes"}));
    const std::string shared = shows.help;

    AddWheelItemMenu::append(*x.engine, 7, GestureAction::toggleShift());
    AddWheelItemMenu::append(*x.engine, 7, GestureAction::runCommand("ls"));
    EXPECT_EQ(shape(rowsOf(x, 7, true)),
              (V{"Shows", "Choose when you stop turning", "item 0", "item 1", "add"}));

    std::set<std::string> helps{shared};
    for (std::size_t source = 1; source < 7; ++source) {
        TargetRows::choose(*x.engine, 7, TargetField::wheelSource, static_cast<double>(source));
        const auto rows = rowsOf(x, 7, true);
        EXPECT_EQ(shape(rows), (V{"Shows", "Choose when you stop turning"})) << source;
        helps.insert(rows.front().help);
    }
    // My Items and Audio Outputs share one text; the switcher reads as on this desktop.
    EXPECT_EQ(helps.size(), 6u);
    EXPECT_EQ(x.mapping(7).wheelItems.size(), 2u);
    TargetRows::choose(*x.engine, 7, TargetField::wheelSource, 3);
    EXPECT_NE(rowsOf(x, 7).front().help.find("Alt-Tab app switcher"), std::string::npos);

    TargetRows::setToggle(*x.engine, 7, TargetField::wheelChoosesOnPause, false);
    EXPECT_FALSE(find(rowsOf(x, 7), "Choose when you stop turning")->isOn);
}

TEST(TargetRows, HandOffKindsSayTheyArentAvailableUntilTheirRowsAreBuiltIn) {
    InspectorFixture x;
    const std::pair<TargetKind, const char*> kinds[] = {
        {TargetKind::obs, "OBS Studio isn't available in this version of Veldrin."},
        {TargetKind::midi, "MIDI Out isn't available in this version of Veldrin."},
        {TargetKind::daw, "DAW Track isn't available in this version of Veldrin."},
        {TargetKind::live, "Ableton Live isn't available in this version of Veldrin."},
        {TargetKind::radioRA2, "Lutron RadioRA 2 isn't available in this version of Veldrin."},
        {TargetKind::appLink, "Other Apps isn't available in this version of Veldrin."},
    };
    for (const auto& [kind, sentence] : kinds) {
        x.assign(9, kind);
        const auto rows = rowsOf(x, 9);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].kind, kind);
        EXPECT_EQ(rows[0].text, sentence);
    }
}

TEST(TargetRows, ShiftRowChoosesHowShiftActs) {
    InspectorFixture x;
    x.assign(0, TargetKind::shift);
    const TargetRow press = rowsOf(x, 0).front();
    EXPECT_EQ(press.options, (std::vector<RowChoice>{{"Each press toggles Shift", 0, true},
                                                     {"Shift while held", 1, false}}));
    TargetRows::choose(*x.engine, 0, TargetField::shiftHolds, 1);
    EXPECT_TRUE(x.mapping(0).shiftHolds);
}

}  // namespace
}  // namespace veldrin::test::target_rows_tests
