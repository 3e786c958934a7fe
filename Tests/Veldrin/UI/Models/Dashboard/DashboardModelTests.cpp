#include "Veldrin/UI/Models/Dashboard/DashboardModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"

namespace veldrin::dashboard_model_tests {
namespace {

using Button = DashboardModel::Button;
using Title = DashboardModel::Title;

// One dashboard window on an engine: the menu-bar panel, or the controller's own window.
struct Dashboard {
    test::EngineFixture f;
    ControlEngine* engine = nullptr;
    std::optional<PanelState> panel;
    std::optional<KnobSelection> selection;
    std::optional<FaceZoom> zoom;
    std::size_t available = 1;
    std::optional<DashboardModel> model;

    explicit Dashboard(const AppConfig& config = {}, bool deviceWindow = false,
                       ControllerLayout layout = ControllerLayout::twister()) {
        engine = &f.make(config, true, std::move(layout));
        const auto name =
            deviceWindow ? std::optional<std::string>(engine->layout().shortName) : std::nullopt;
        panel.emplace(f.defaults, name);
        selection.emplace(f.defaults, name);
        zoom.emplace(f.defaults);
        model.emplace(DashboardModel::Objects{*engine, *panel, *selection, *zoom,
                                              [this] { return available; }});
    }

    void connect(std::optional<std::string> in = "Twister In",
                 std::optional<std::string> out = "Twister Out") {
        f.driver->send(ControllerEvent::ConnectionChanged{MIDIConnectionState::connected(in, out)});
    }
    void note(std::optional<std::string> text) { f.driver->send(ControllerEvent::Note{text}); }
    void twisterShows(int bank) { f.driver->send(ControllerEvent::BankChanged{bank}); }
    std::vector<std::string> bankCommands() {
        std::vector<std::string> sent;
        for (const auto& call : f.driver->takeCalls()) {
            if (call.rfind("selectBank", 0) == 0) sent.push_back(call);
        }
        return sent;
    }
    std::vector<Button> buttons() const {
        std::vector<Button> shown;
        for (const auto& button : model->header().buttons) shown.push_back(button.button);
        return shown;
    }
    std::optional<DashboardModel::HeaderButton> button(Button which) const {
        for (const auto& button : model->header().buttons) {
            if (button.button == which) return button;
        }
        return std::nullopt;
    }
};

ShiftButton learned(std::int64_t channel, std::int64_t number) {
    ShiftButton button;
    button.channel = channel;
    button.number = number;
    return button;
}

TEST(DashboardModel, TitleAndConnectionLineFollowTheWindowTheControllersAndTheLink) {
    enum class Link { inOut, none, inOnly, off };
    struct Case {
        const char* name;
        bool deviceWindow;
        std::size_t available;
        Link link;
        std::optional<std::string> note;
        Title title;
        std::string titleText;
        double indent;
        std::string text;
        std::string detail;
    };
    const std::string noTwister =
        "No Midi Fighter Twister found. Check the USB cable, or Rescan MIDI.";
    const std::vector<Case> cases{
        {"panel, one controller, connected",
         false,
         1,
         Link::inOut,
         {},
         Title::appName,
         "Veldrin",
         0,
         "Twister connected",
         "In: Twister In\nOut: Twister Out"},
        {"panel, one controller, not found",
         false,
         1,
         Link::off,
         {},
         Title::appName,
         "Veldrin",
         0,
         "Twister not found",
         noTwister},
        {"panel, no controller counted",
         false,
         0,
         Link::off,
         {},
         Title::appName,
         "Veldrin",
         0,
         "Twister not found",
         noTwister},
        {"panel, two controllers",
         false,
         2,
         Link::inOut,
         {},
         Title::deviceMenu,
         "Twister",
         0,
         "Connected",
         "In: Twister In\nOut: Twister Out"},
        {"panel, two controllers, not found",
         false,
         2,
         Link::off,
         {},
         Title::deviceMenu,
         "Twister",
         0,
         "Not found",
         noTwister},
        {"device window, connected",
         true,
         1,
         Link::inOut,
         {},
         Title::shortName,
         "Twister",
         18,
         "Connected",
         "In: Twister In\nOut: Twister Out"},
        {"device window, not found",
         true,
         3,
         Link::off,
         {},
         Title::shortName,
         "Twister",
         18,
         "Not found",
         noTwister},
        {"a note wins while connected; the ports stay", false, 1, Link::inOut, "Held by Ableton",
         Title::appName, "Veldrin", 0, "Held by Ableton", "In: Twister In\nOut: Twister Out"},
        {"a note while not found", true, 1, Link::off, "Held by Ableton", Title::shortName,
         "Twister", 18, "Held by Ableton",
         "Held by Ableton: Veldrin stays out of its way until it quits."},
        {"connected without port names",
         false,
         1,
         Link::none,
         {},
         Title::appName,
         "Veldrin",
         0,
         "Twister connected",
         ""},
        {"connected with an input only",
         false,
         1,
         Link::inOnly,
         {},
         Title::appName,
         "Veldrin",
         0,
         "Twister connected",
         "In: Twister In"},
    };
    for (const auto& c : cases) {
        Dashboard d({}, c.deviceWindow);
        d.available = c.available;
        if (c.link == Link::inOut) d.connect();
        if (c.link == Link::none) d.connect(std::nullopt, std::nullopt);
        if (c.link == Link::inOnly) d.connect("Twister In", std::nullopt);
        if (c.note) d.note(c.note);

        const auto header = d.model->header();
        EXPECT_EQ(header.title, c.title) << c.name;
        EXPECT_EQ(header.titleText, c.titleText) << c.name;
        EXPECT_EQ(header.titleIndent, c.indent) << c.name;
        const auto line = d.model->connectionLine();
        EXPECT_EQ(line.isConnected, c.link != Link::off) << c.name;
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_EQ(line.detail, c.detail) << c.name;
        EXPECT_EQ(line.midiError, std::nullopt) << c.name;
    }
}

TEST(DashboardModel, AMidiStartFailureIsShownUnderTheConnectionLine) {
    test::EngineFixture f;
    f.midiFailure = "The MIDI system could not be opened";
    ControlEngine& engine = f.make();
    PanelState panel(f.defaults, std::nullopt);
    KnobSelection selection(f.defaults, std::nullopt);
    FaceZoom zoom(f.defaults);
    DashboardModel model({engine, panel, selection, zoom, {}});
    EXPECT_EQ(model.connectionLine().midiError, "The MIDI system could not be opened");
}

TEST(DashboardModel, HeaderButtonsAppearWithTheirSymbolsAndHelp) {
    struct Case {
        const char* name;
        bool deviceWindow;
        std::function<void(AppConfig&)> edit;
        std::vector<Button> buttons;
    };
    const std::vector<Case> cases{
        {"panel, nothing learned", false, [](AppConfig&) {}, {Button::inspector, Button::pin}},
        {"device window has no pin", true, [](AppConfig&) {}, {Button::inspector}},
        {"a learned meter button",
         false,
         [](AppConfig& c) { c.meterButton = learned(1, 3); },
         {Button::inspector, Button::meterView, Button::pin}},
        {"a learned Shift button",
         true,
         [](AppConfig& c) { c.shiftButton = learned(4, 8); },
         {Button::inspector, Button::shift}},
        {"one Shift layer, nothing learned",
         true,
         [](AppConfig& c) {
             EncoderMapping shifted = c.mapping(256 + 200);
             shifted.kind = TargetKind::systemVolume;
             c.setMapping(shifted);
         },
         {Button::inspector, Button::shift}},
    };
    for (const auto& c : cases) {
        AppConfig config;
        c.edit(config);
        Dashboard d(config, c.deviceWindow);
        EXPECT_EQ(d.buttons(), c.buttons) << c.name;
    }

    AppConfig config;
    config.meterButton = learned(1, 3);
    config.shiftButton = learned(4, 8);
    Dashboard d(config);
    const auto header = d.model->header();
    ASSERT_EQ(header.buttons.size(), 4u);
    EXPECT_EQ(header.buttons[0],
              (DashboardModel::HeaderButton{Button::inspector, "slider.horizontal.3", false,
                                            "Show knob settings (or double-click a knob)"}));
    EXPECT_EQ(header.buttons[1].symbol, "waveform");
    EXPECT_EQ(header.buttons[1].help,
              "Meter view: show levels (UA channels, OBS inputs, apps) on the controls' rings "
              "and lights (or press Ch 1 \u00B7 CC 3)");
    EXPECT_EQ(header.buttons[2].symbol, "shift");
    EXPECT_EQ(header.buttons[2].help,
              "Shift: switch knobs with a Shift layer to it (or press the Twister's Shift "
              "button, Ch 4 \u00B7 CC 8)");
    EXPECT_EQ(header.buttons[3],
              (DashboardModel::HeaderButton{Button::pin, "pin", false,
                                            "Pin: keep this window on screen (or just drag it)"}));
}

TEST(DashboardModel, ButtonsToggleTheirStateAndShowItAsOn) {
    AppConfig config;
    config.shiftButton = learned(4, 8);
    config.meterButton = learned(1, 3);
    Dashboard d(config);

    for (const Button button : {Button::inspector, Button::meterView, Button::shift, Button::pin}) {
        d.model->press(button);
    }
    EXPECT_TRUE(*d.panel->showInspector);
    EXPECT_EQ(d.f.defaults.boolValue(d.panel->inspectorKey()), true);
    EXPECT_TRUE(d.engine->banks().isMeterView());
    EXPECT_TRUE(d.engine->isShifted());
    EXPECT_TRUE(*d.panel->isPinned());
    EXPECT_EQ(d.f.defaults.boolValue(PanelState::kPinnedKey), true);

    const auto header = d.model->header();
    ASSERT_EQ(header.buttons.size(), 4u);
    for (const auto& button : header.buttons) EXPECT_TRUE(button.isOn) << button.symbol;
    EXPECT_EQ(header.buttons[0].help, "Hide knob settings");
    EXPECT_EQ(header.buttons[1].help,
              "Meter view is on: controls show their levels (UA channels, OBS inputs, apps) "
              "instead of their values. Click to turn it off.");
    EXPECT_EQ(header.buttons[2].symbol, "shift.fill");
    EXPECT_EQ(header.buttons[2].help,
              "Shift is on: knobs with a Shift layer use it. Click to turn it off.");
    EXPECT_EQ(header.buttons[3].symbol, "pin.fill");
    EXPECT_EQ(header.buttons[3].help, "Unpin: close when clicking elsewhere");

    // Shift and the meter view stay offered while on, with nothing left that needs them.
    d.engine->modifyConfig([](AppConfig& c) {
        c.shiftButton.reset();
        c.meterButton.reset();
    });
    EXPECT_EQ(d.buttons(), (std::vector<Button>{Button::inspector, Button::meterView, Button::shift,
                                                Button::pin}));
    d.model->press(Button::shift);
    d.model->press(Button::meterView);
    EXPECT_EQ(d.buttons(), (std::vector<Button>{Button::inspector, Button::pin}));
}

TEST(DashboardModel, StopLEDTestShowsOnlyWhileTheTestRuns) {
    Dashboard d;
    EXPECT_FALSE(d.model->header().showsStopLEDTest);
    d.engine->setLEDTestEnabled(true);
    EXPECT_TRUE(d.model->header().showsStopLEDTest);
    d.model->stopLEDTest();
    EXPECT_FALSE(d.engine->isLEDTestEnabled());
    EXPECT_FALSE(d.model->header().showsStopLEDTest);
}

ControllerLayout faceLayout() {
    auto layout =
        test::faceBoxLayout({ControlKind::knobWithRing, ControlKind::pad}, Face{300, 200, 10, {}});
    layout.places =
        std::vector<Place>{test::facePlace(0, 0, 50, 50), test::facePlace(0, 0, 50, 50)};
    return layout;
}

TEST(DashboardModel, KeyboardZoomWorksOnlyOnAFaceAndBiggerThenSmallerIsActualSize) {
    Dashboard grid;
    EXPECT_FALSE(grid.model->hasZoomShortcuts());
    grid.model->zoom(DashboardModel::Zoom::bigger);
    EXPECT_TRUE(grid.zoom->zooms->empty());

    Dashboard face({}, true, faceLayout());
    ASSERT_TRUE(face.model->hasZoomShortcuts());
    face.model->zoom(DashboardModel::Zoom::bigger);
    EXPECT_EQ(face.zoom->zoom("FaceBox"), 1.15);
    face.model->zoom(DashboardModel::Zoom::bigger);
    EXPECT_EQ(face.zoom->zoom("FaceBox"), 1.15 * 1.15);
    face.model->zoom(DashboardModel::Zoom::smaller);
    EXPECT_EQ(face.zoom->zoom("FaceBox"), 1.15);
    face.model->zoom(DashboardModel::Zoom::smaller);
    EXPECT_TRUE(face.zoom->zooms->empty()) << "exactly back to actual size";
    face.model->zoom(DashboardModel::Zoom::bigger);
    face.model->zoom(DashboardModel::Zoom::actualSize);
    EXPECT_TRUE(face.zoom->zooms->empty());
}

TEST(DashboardModel, BankPillsMarkTheSelectedBankAndTheTwistersBank) {
    Dashboard d;
    d.connect();
    d.model->appear();
    auto bar = d.model->bankBar();
    ASSERT_EQ(bar.pills.size(), 4u);
    for (std::size_t i = 0; i < bar.pills.size(); ++i) {
        EXPECT_EQ(bar.pills[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(bar.pills[i].isSelected, i == 0) << i;
        EXPECT_FALSE(bar.pills[i].isOnTwister) << "the Twister's bank is not known yet";
        EXPECT_EQ(bar.pills[i].tooltip, "Bank " + std::to_string(i + 1));
    }

    // With bank sync off the Twister stays on bank 3 while the window shows bank 1.
    d.engine->modifyConfig([](AppConfig& c) { c.syncBankToTwister = false; });
    d.twisterShows(2);
    d.model->selectBank(0);
    bar = d.model->bankBar();
    EXPECT_TRUE(bar.pills[0].isSelected);
    EXPECT_TRUE(bar.pills[2].isOnTwister);
    EXPECT_TRUE(bar.pills[2].showsDot);
    EXPECT_EQ(bar.pills[2].tooltip, "Bank 3 (the Twister is on this bank)");

    // The selected pill never has a dot; its tooltip still says where the Twister is.
    d.model->selectBank(2);
    bar = d.model->bankBar();
    EXPECT_TRUE(bar.pills[2].isSelected);
    EXPECT_FALSE(bar.pills[2].showsDot);
    EXPECT_EQ(bar.pills[2].tooltip, "Bank 3 (the Twister is on this bank)");

    // One bank, one pill.
    ControllerLayout single = ControllerLayout::twister();
    single.bankCount = 1;
    single.configKey = "VeldrinCore.config.single.v1";
    Dashboard one({}, false, single);
    EXPECT_EQ(one.model->bankBar().pills.size(), 1u);
}

TEST(DashboardModel, TheNameFieldShowsTheStoredNameUntrimmed) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::int64_t selected;
        std::string field;
        std::string placeholder;
        std::string pillName;  // of the shown bank
    };
    const std::vector<Case> cases{
        {"a name", {"Mix", "", "", ""}, 0, "Mix", "Bank 1", "Mix"},
        {"only spaces", {"  ", "", "", ""}, 0, "  ", "Bank 1", "Bank 1"},
        {"padded", {" Vox ", "", "", ""}, 0, " Vox ", "Bank 1", "Vox"},
        {"no name", {"", "", "", ""}, 1, "", "Bank 2", "Bank 2"},
        {"a remembered bank beyond the last", {"", "", "", "Last"}, 9, "Last", "Bank 4", "Last"},
        {"fewer entries than banks", {"A", "B"}, 3, "", "Bank 4", "Bank 4"},
    };
    for (const auto& c : cases) {
        AppConfig config;
        config.bankNames = c.names;
        Dashboard d(config);
        d.model->selectBank(static_cast<int>(c.selected));
        const auto bar = d.model->bankBar();
        EXPECT_EQ(bar.fieldText, c.field) << c.name;
        EXPECT_EQ(bar.placeholder, c.placeholder) << c.name;
        const auto shown = static_cast<std::size_t>(d.model->shownBank());
        EXPECT_TRUE(bar.pills.at(shown).isSelected) << c.name;
        EXPECT_EQ(bar.pills.at(shown).name, c.pillName) << c.name;
        EXPECT_EQ(*d.selection->bank(), c.selected) << c.name << ": the clamp writes nothing back";
    }
}

TEST(DashboardModel, TypingANameIsOneUndoStepAndStaysOnTheBankItBeganOn) {
    Dashboard d;
    d.connect();
    d.model->appear();
    d.model->beginBankNameEdit();
    EXPECT_TRUE(d.model->editBankName("M"));
    EXPECT_TRUE(d.model->editBankName("Mi"));
    // The Twister moves to bank 3 mid-typing: the window follows, the name does not.
    d.twisterShows(2);
    EXPECT_EQ(d.model->shownBank(), 2);
    EXPECT_EQ(d.model->bankBar().fieldText, "Mi");
    EXPECT_EQ(d.model->bankBar().placeholder, "Bank 1");
    EXPECT_TRUE(d.model->editBankName("Mix "));
    d.model->endBankNameEdit();

    EXPECT_EQ(d.engine->config().bankNames, (std::vector<std::string>{"Mix ", "", "", ""}));
    EXPECT_EQ(d.model->bankBar().fieldText, "");
    EXPECT_EQ(d.model->bankBar().placeholder, "Bank 3");
    EXPECT_EQ(d.engine->undoActionName(), "Bank Name");
    d.engine->undo();
    EXPECT_EQ(d.engine->config().bankNames, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(d.engine->canUndo()) << "the whole name was one step";

    // Clearing the field removes the name.
    d.f.scheduler.advance(2);
    d.model->selectBank(1);
    EXPECT_TRUE(d.model->editBankName("Keys"));
    d.f.scheduler.advance(2);
    EXPECT_TRUE(d.model->editBankName(""));
    d.model->endBankNameEdit();
    EXPECT_EQ(d.engine->config().bankName(1), "Bank 2");
}

TEST(DashboardModel, AnEditWithoutANamesEntryIsDropped) {
    AppConfig config;
    config.bankNames = {"A", "B"};
    Dashboard d(config);
    d.model->selectBank(3);
    EXPECT_FALSE(d.model->editBankName("Drums"));
    EXPECT_EQ(d.engine->config().bankNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(d.engine->canUndo());
    EXPECT_EQ(d.model->bankBar().fieldText, "");
}

TEST(DashboardModel, ComingOnScreenTakesTheTwistersBankAndResetsAKnobTheControllerLacks) {
    struct Case {
        const char* name;
        std::optional<int> twisterBank;
        std::int64_t rememberedBank;
        std::int64_t rememberedKnob;
        std::int64_t bank;
        std::int64_t knob;
    };
    const std::vector<Case> cases{
        {"the Twister's bank wins", 2, 1, 3, 2, 3},
        {"an unknown Twister bank keeps the remembered one", std::nullopt, 3, 15, 3, 15},
        {"a knob beyond the bank", std::nullopt, 0, 16, 0, 0},
        {"a negative knob", std::nullopt, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        Dashboard d;
        d.connect();
        if (c.twisterBank) d.twisterShows(*c.twisterBank);
        d.selection->setBank(c.rememberedBank);
        d.selection->setKnob(c.rememberedKnob);
        d.bankCommands();
        d.model->appear();
        EXPECT_EQ(*d.selection->bank(), c.bank) << c.name;
        EXPECT_EQ(*d.selection->knob(), c.knob) << c.name;
        EXPECT_TRUE(d.bankCommands().empty()) << c.name << ": nothing is sent on appearing";
    }
}

TEST(DashboardModel, TheSelectionFollowsTheHardwareOnceOnScreen) {
    Dashboard d;
    d.connect();
    d.engine->banks().setShifted(true);  // present before appearing: no reaction
    d.model->appear();
    EXPECT_FALSE(*d.selection->editsShift());
    d.bankCommands();

    // The Twister's own bank buttons.
    d.twisterShows(1);
    EXPECT_EQ(*d.selection->bank(), 1);
    EXPECT_TRUE(d.bankCommands().empty()) << "the Twister is not told its own bank";

    // A bank chosen in the window is sent to the Twister.
    d.model->selectBank(3);
    EXPECT_EQ(d.bankCommands(), std::vector<std::string>{"selectBank 3"});
    EXPECT_EQ(*d.engine->banks().twisterBank(), 3);
    EXPECT_FALSE(d.model->bankBar().pills[3].showsDot);

    // Shift selects the layer the inspector edits.
    d.engine->banks().setShifted(false);
    EXPECT_FALSE(*d.selection->editsShift());
    d.engine->banks().setShifted(true);
    EXPECT_TRUE(*d.selection->editsShift());

    // A touched control selects its bank and knob, and the Twister follows the bank.
    d.f.driver->send(ControllerEvent::Touched{37});
    EXPECT_EQ(*d.selection->bank(), 2);
    EXPECT_EQ(*d.selection->knob(), 5);
    EXPECT_EQ(d.bankCommands(), std::vector<std::string>{"selectBank 2"});

    // Coming on screen again does not connect twice.
    d.model->appear();
    d.f.driver->send(ControllerEvent::Touched{5});
    EXPECT_EQ(*d.selection->bank(), 0);
    EXPECT_EQ(d.bankCommands(), std::vector<std::string>{"selectBank 0"});
}

TEST(DashboardModel, ATouchedControlOnEitherLayerSelectsTheSameCard) {
    struct Case {
        int slot;
        DashboardModel::Position position;
    };
    const std::vector<Case> cases{
        {0, {0, 0}},   {5, {0, 5}},    {261, {0, 5}},  {37, {2, 5}},
        {293, {2, 5}}, {100, {2, 20}}, {255, {3, 63}}, {511, {3, 63}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DashboardModel::position(c.slot), c.position) << "slot " << c.slot;
    }
}

}  // namespace
}  // namespace veldrin::dashboard_model_tests
