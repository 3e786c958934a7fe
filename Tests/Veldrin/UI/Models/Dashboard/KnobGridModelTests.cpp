#include "Veldrin/UI/Models/Dashboard/KnobGridModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"

namespace veldrin::knob_grid_model_tests {
namespace {

using Area = GridHover::CardArea;
using Key = KnobGridModel::Key;
using KeyResult = KnobGridModel::KeyResult;

using test::facePlace;

// A controller with a face: 2 controls per bank, 3 places (one more than the bank holds), a
// screen and two bank buttons. 500 × 200 face units: more than twice as wide as high.
ControllerLayout faceLayout(double width = 500, double height = 200) {
    auto layout =
        test::faceBoxLayout({ControlKind::knobWithRing, ControlKind::pad},
                            Face{width, height, 10, {facePlace(300, 20, 100, 40, "horizontal")}});
    layout.places =
        std::vector<Place>{facePlace(10, 20, 60, 60), facePlace(100, 20, 200, 20, "horizontal", 8),
                           facePlace(200, 100, 50, 50)};
    layout.bankButtonPlaces =
        std::vector<Place>{facePlace(10, 150, 20, 10), facePlace(40, 150, 20, 10)};
    return layout;
}

// The grid of one window on an engine: its panel, selection, zoom and hover objects.
struct Grid {
    test::EngineFixture f;
    ControlEngine* engine = nullptr;
    std::optional<PanelState> panel;
    std::optional<KnobSelection> selection;
    std::optional<FaceZoom> zoom;
    LabelSources labels;
    GridHover hover;
    std::optional<KnobGridModel> model;
    int inspectorOpenings = 0;

    explicit Grid(const AppConfig& config = {}, int bank = 0,
                  ControllerLayout layout = ControllerLayout::twister()) {
        engine = &f.make(config, true, std::move(layout));
        panel.emplace(f.defaults, std::nullopt);
        selection.emplace(f.defaults, std::nullopt);
        zoom.emplace(f.defaults);
        model.emplace(KnobGridModel::Objects{*engine, *panel, *selection, *zoom, labels}, bank);
        model->openInspector = [this] { ++inspectorOpenings; };
    }
};

AppConfig withMapping(EncoderMapping mapping, AppConfig config = {}) {
    config.setMapping(mapping);
    return config;
}

EncoderMapping mappingOf(std::int64_t id, TargetKind kind, bool locked = false) {
    EncoderMapping mapping = AppConfig().mapping(id);
    mapping.kind = kind;
    mapping.isLocked = locked;
    return mapping;
}

TEST(KnobGridModel, TheSelectedCardShowsTheLayerTheInspectorEdits) {
    // Bank 2, knob 6: slot 21, with a Shift layer at 277.
    struct Case {
        const char* name;
        bool inspector;
        bool editsShift;
        bool locked;
        int knob;
        int shown;
    };
    const std::vector<Case> cases{
        {"inspector on Shift", true, true, false, 5, 277},
        {"inspector on main", true, false, false, 5, 21},
        {"inspector closed", false, true, false, 5, 21},
        {"locked control", true, true, true, 5, 21},
        {"another card", true, true, false, 6, 22},
    };
    for (const auto& c : cases) {
        AppConfig config = withMapping(mappingOf(21, TargetKind::systemVolume, c.locked));
        config = withMapping(mappingOf(277, TargetKind::spotifyVolume), config);
        Grid grid(config, 1);
        grid.selection->setKnob(5);
        grid.selection->setEditsShift(c.editsShift);
        grid.panel->showInspector = c.inspector;
        EXPECT_EQ(grid.model->shownID(c.knob), c.shown) << c.name;
        EXPECT_EQ(grid.model->card(c.knob).mapping().id, c.shown) << c.name;
    }
}

TEST(KnobGridModel, AFaceIsScaledToItsShapeAndZoom) {
    struct Case {
        const char* name;
        double width;
        double height;
        double zoom;
        double scale;
    };
    const std::vector<Case> cases{
        {"wide face, limited by 1100 ÷ w", 500, 200, 1.0, 2.2},
        {"exactly twice as wide uses 760 ÷ w", 400, 200, 1.0, 1.9},
        {"tall face limited by 640 ÷ h", 300, 400, 1.0, 1.6},
        {"zoom multiplies", 400, 200, 1.15, 1.9 * 1.15},
    };
    for (const auto& c : cases) {
        Grid grid({}, 0, faceLayout(c.width, c.height));
        if (c.zoom != 1.0) grid.zoom->change("FaceBox", c.zoom);
        ASSERT_TRUE(grid.model->isFace()) << c.name;
        const auto face = grid.model->faceLayout();
        ASSERT_TRUE(face.has_value()) << c.name;
        EXPECT_NEAR(face->scale, c.scale, 1e-9) << c.name;
        EXPECT_NEAR(face->width, c.width * c.scale, 1e-9) << c.name;
        EXPECT_NEAR(face->cornerRadius, 10 * c.scale, 1e-9) << c.name;
    }
}

TEST(KnobGridModel, AFaceDrawsItsPlacesScreensAndBankButtons) {
    AppConfig config;
    config.bankNames = {"Mix", "", "", ""};
    Grid grid(config, 1, faceLayout());
    const auto face = *grid.model->faceLayout();
    EXPECT_EQ(face.bodyFill, DrawColor::primary(0.05));
    EXPECT_EQ(face.bodyStroke, DrawColor::primary(0.18));

    // Two controls per bank, though there are three places.
    ASSERT_EQ(face.controls.size(), 2u);
    EXPECT_EQ(face.controls[1].knob, 1);
    const GridRect frame = face.controls[1].frame;
    EXPECT_NEAR(frame.x, 220, 1e-9);
    EXPECT_NEAR(frame.y, 44, 1e-9);
    EXPECT_NEAR(frame.width, 440, 1e-9);
    EXPECT_NEAR(frame.height, 44, 1e-9);
    EXPECT_TRUE(face.controls[1].isHorizontal);
    EXPECT_EQ(face.controls[1].segments, 8);
    EXPECT_FALSE(face.controls[0].isHorizontal);
    ASSERT_EQ(face.screens.size(), 1u);

    ASSERT_EQ(face.bankButtons.size(), 2u);
    EXPECT_EQ(face.bankButtons[0].tooltip, "Mix");
    EXPECT_EQ(face.bankButtons[1].tooltip, "Bank 2");
    EXPECT_NEAR(face.bankButtons[0].cornerRadius, 10 * 2.2 * 0.22, 1e-9);
    EXPECT_EQ(face.bankButtons[0].fill, DrawColor::primary(0.09));
    EXPECT_EQ(face.bankButtons[0].shadow, std::nullopt);
    EXPECT_EQ(face.bankButtons[1].fill, DrawColor::accent());  // the bank shown
    EXPECT_EQ(face.bankButtons[1].shadow, DrawColor::accent(0.7));

    grid.model->selectBank(0);
    EXPECT_EQ(grid.selection->bank().get(), 0);
    grid.model->recordDrawnFace(1100, 480);
    EXPECT_EQ(grid.zoom->drawn.at("FaceBox"), (FaceZoom::Size{1100, 480}));
}

TEST(KnobGridModel, FramesOfAnEarlierZoomAreDroppedWhenTheGridShowsAgain) {
    Grid grid({}, 0, faceLayout());
    grid.model->announceShown(grid.hover);
    grid.hover.recordFrame(0, {0, 0, 10, 10});
    grid.model->announceShown(grid.hover);  // the same face: frames stay
    EXPECT_EQ(grid.hover.cardFrames().size(), 1u);
    grid.zoom->change("FaceBox", FaceZoom::kBigger);
    grid.model->announceShown(grid.hover);
    EXPECT_TRUE(grid.hover.cardFrames().empty());
}

TEST(KnobGridModel, AFaceOfNoUsableSizeIsDrawnAsAGrid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double width;
        double height;
    };
    const std::vector<Case> cases{
        {"zero height", 500, 0},       {"negative width", -500, 200}, {"NaN width", nan, 200},
        {"infinite height", 500, inf}, {"zero both", 0, 0},
    };
    for (const auto& c : cases) {
        Grid grid({}, 0, faceLayout(c.width, c.height));
        EXPECT_FALSE(grid.model->isFace()) << c.name;
        EXPECT_EQ(grid.model->faceLayout(), std::nullopt) << c.name;
        EXPECT_EQ(grid.model->gridCells(), (std::vector<std::vector<std::optional<int>>>{{0, 1}}))
            << c.name;
    }

    ControllerLayout noPlaces = faceLayout();
    noPlaces.places.reset();
    EXPECT_FALSE(Grid({}, 0, noPlaces).model->isFace());
    ControllerLayout noFace = faceLayout();
    noFace.face.reset();
    EXPECT_FALSE(Grid({}, 0, noFace).model->isFace());

    // A place of no usable size is skipped; the other controls keep their knob index.
    ControllerLayout badPlace = faceLayout();
    (*badPlace.places)[0].width = -60;
    (*badPlace.bankButtonPlaces)[1].height = nan;
    Grid grid({}, 0, badPlace);
    const auto face = *grid.model->faceLayout();
    ASSERT_EQ(face.controls.size(), 1u);
    EXPECT_EQ(face.controls[0].knob, 1);
    ASSERT_EQ(face.bankButtons.size(), 1u);
    EXPECT_EQ(face.bankButtons[0].bank, 0);
}

TEST(KnobGridModel, CardsAreGivenTheEnginesStateAndTheTwistersConflicts) {
    // Slot 20 (bank 2, knob 5) shares the encoder number of slot 3.
    EncoderMapping three = mappingOf(3, TargetKind::systemVolume);
    EncoderMapping clash = mappingOf(20, TargetKind::none);
    clash.encoderCC = 3;
    AppConfig config = withMapping(clash, withMapping(three));

    Grid twister(config);
    twister.selection->setKnob(3);
    const KnobCardModel card = twister.model->card(3);
    ASSERT_TRUE(card.inputs().conflictWarning.has_value());
    EXPECT_EQ(card.inputs().conflictWarning->text,
              "Shares a MIDI number with Bank 2 · Knob 5: both drive the same mapping and LEDs");
    EXPECT_EQ(card.inputs().displayedLabel, "System Volume");
    EXPECT_EQ(card.frame().border, DrawColor::accent());  // selected
    EXPECT_EQ(twister.model->card(4).frame().border, DrawColor::primary(0.1));
    EXPECT_TRUE(twister.model->isOnControl(3, Area::corner));

    ControllerLayout other = ControllerLayout::twister();
    other.shortName = "Other";
    other.deviceName = "Other";
    other.configKey = "VeldrinCore.config.other.v1";
    Grid notTwister(config, 0, other);
    EXPECT_FALSE(other.isTwister());
    EXPECT_EQ(notTwister.model->card(3).inputs().conflictWarning, std::nullopt);
    EXPECT_FALSE(notTwister.model->isOnControl(3, Area::corner));
}

TEST(KnobGridModel, FaceCardsAndTheInfoBarTakeTheirSizeAndValueText) {
    Grid grid({}, 0, faceLayout());
    grid.selection->setKnob(1);
    KnobGridModel::CardSpec spec;
    spec.face = KnobCardInputs::Size{44, 44};
    const KnobCardModel faceCard = grid.model->card(0, spec);
    EXPECT_EQ(faceCard.frame().cornerRadius, 7);
    EXPECT_EQ(faceCard.frame().fill, std::nullopt);
    EXPECT_EQ(faceCard.frame().border, std::nullopt);  // neither selected nor touched

    const KnobCardModel bar = grid.model->infoBar();
    EXPECT_EQ(bar.inputs().mapping.id, 1);
    EXPECT_EQ(bar.frame().height, 32);
    EXPECT_EQ(bar.frame().border, DrawColor::accent());

    // A selection outside the layout shows the first control instead of failing.
    grid.selection->setKnob(70);
    EXPECT_EQ(grid.model->infoBar().inputs().mapping.id, 0);
}

TEST(KnobGridModel, FaceScreensShowTheActiveLayersNameAndColour) {
    EncoderMapping named = mappingOf(0, TargetKind::systemVolume);
    named.name = "Main";
    named.onColor = 0;  // "off": no colour of its own
    Grid grid(withMapping(named), 0, faceLayout());
    const KnobScreenView screen = grid.model->faceScreen(0);
    EXPECT_EQ(screen.name, "Main");
    EXPECT_EQ(screen.value, std::nullopt);  // no value reported yet
    EXPECT_EQ(screen.meter, std::nullopt);
    EXPECT_TRUE(screen.isOn);
    EXPECT_EQ(grid.model->faceScreen(1).name, "");  // unassigned
}

TEST(KnobGridModel, ClicksSelectOpenAndToggleTheInspector) {
    struct Case {
        const char* name;
        bool face;
        bool assigned;
        int knob;
        int clicks;
        Area area;
        int selected;
        int openings;
        bool inspector;
    };
    const std::vector<Case> cases{
        {"double click selects and opens", false, false, 1, 2, Area::body, 1, 1, false},
        {"single click on another selects", false, false, 1, 1, Area::body, 1, 0, false},
        {"body of the selected toggles", false, false, 0, 1, Area::body, 0, 0, true},
        {"label row of a free control is its menu", false, false, 0, 1, Area::labelRow, 0, 0,
         false},
        {"label row of an assigned control toggles", false, true, 0, 1, Area::labelRow, 0, 0, true},
        {"corner of a free control is its lock", false, false, 0, 1, Area::corner, 0, 0, false},
        {"corner of a quiet assigned control toggles", false, true, 0, 1, Area::corner, 0, 0, true},
        {"on a face every click on the selected toggles", true, false, 0, 1, Area::labelRow, 0, 0,
         true},
    };
    for (const auto& c : cases) {
        const AppConfig config =
            c.assigned ? withMapping(mappingOf(0, TargetKind::systemVolume)) : AppConfig{};
        Grid grid(config, 0, c.face ? faceLayout() : ControllerLayout::twister());
        EXPECT_TRUE(grid.model->install(grid.hover)) << c.name;
        EXPECT_FALSE(grid.model->install(grid.hover)) << c.name;  // the monitor starts once
        grid.hover.recordFrame(c.knob, {0, 0, 112, 94});
        const GridPoint point = c.area == Area::body       ? GridPoint{10, 10}
                                : c.area == Area::labelRow ? GridPoint{50, 90}
                                                           : GridPoint{110, 2};
        grid.hover.handleClick(point, c.clicks);
        EXPECT_EQ(grid.selection->knob().get(), c.selected) << c.name;
        EXPECT_EQ(grid.inspectorOpenings, c.openings) << c.name;
        EXPECT_EQ(*grid.panel->showInspector, c.inspector) << c.name;
    }
}

TEST(KnobGridModel, ArrowsMoveWithoutWrappingAndStepOverEmptyCells) {
    // Three controls on a 2 × 2 grid; the cell at row 0, column 1 is empty.
    ControllerLayout gappy = ControllerLayout::twister();
    gappy.shortName = gappy.deviceName = "Gappy";
    gappy.configKey = "VeldrinCore.config.gappy.v1";
    gappy.controlsPerBank = 3;
    gappy.columns = 2;
    gappy.positions = std::vector<GridPosition>{{0, 0}, {1, 0}, {1, 1}};
    struct Case {
        const char* name;
        bool twister;
        int from;
        Key key;
        KeyResult result;
        int to;
    };
    const std::vector<Case> cases{
        {"right", true, 0, Key::right, KeyResult::handled, 1},
        {"down", true, 1, Key::down, KeyResult::handled, 5},
        {"no wrap at the row's end", true, 3, Key::right, KeyResult::ignored, 3},
        {"no wrap at the top", true, 2, Key::up, KeyResult::ignored, 2},
        {"left", true, 5, Key::left, KeyResult::handled, 4},
        {"an empty cell ends nothing but is stepped over", false, 0, Key::right, KeyResult::ignored,
         0},
        {"up over nothing", false, 2, Key::up, KeyResult::ignored, 2},
        {"left from the second row", false, 2, Key::left, KeyResult::handled, 1},
        {"a selection in no cell", false, 7, Key::left, KeyResult::ignored, 7},
    };
    for (const auto& c : cases) {
        Grid grid({}, 0, c.twister ? ControllerLayout::twister() : gappy);
        grid.selection->setKnob(c.from);
        EXPECT_EQ(grid.model->keyPressed(c.key), c.result) << c.name;
        EXPECT_EQ(grid.selection->knob().get(), c.to) << c.name;
    }

    // A gap in the middle of a row is stepped over.
    ControllerLayout wide = gappy;
    wide.columns = 3;
    wide.positions = std::vector<GridPosition>{{0, 0}, {0, 2}, {1, 0}};
    Grid grid({}, 0, wide);
    EXPECT_EQ(grid.model->gridCells()[0][1], std::nullopt);
    EXPECT_EQ(grid.model->move(1, 0), KeyResult::handled);
    EXPECT_EQ(grid.selection->knob().get(), 1);

    EXPECT_EQ(grid.model->keyPressed(Key::enter), KeyResult::handled);
    EXPECT_EQ(grid.inspectorOpenings, 1);
}

TEST(KnobGridModel, TheLockKeyLocksFreeControlsAndUnlocksLockedOnesInOneStep) {
    struct Case {
        const char* name;
        TargetKind kind;
        bool locked;
        bool repeat;
        KeyResult result;
        bool lockedAfter;
    };
    const std::vector<Case> cases{
        {"free control locks", TargetKind::none, false, false, KeyResult::handled, true},
        {"locked control unlocks", TargetKind::none, true, false, KeyResult::handled, false},
        {"a control with a target is left", TargetKind::obs, false, false, KeyResult::ignored,
         false},
        {"holding the key does not repeat", TargetKind::none, false, true, KeyResult::ignored,
         false},
    };
    for (const auto& c : cases) {
        // Bank 2, knob 2 (slot 17); the inspector edits its Shift layer, which L never locks.
        Grid grid(withMapping(mappingOf(17, c.kind, c.locked)), 1);
        grid.selection->setKnob(1);
        grid.selection->setEditsShift(true);
        grid.panel->showInspector = true;
        const bool couldUndo = grid.engine->canUndo();
        EXPECT_EQ(grid.model->keyPressed(Key::lock, c.repeat), c.result) << c.name;
        const EncoderMapping after = grid.engine->config().mapping(17);
        EXPECT_EQ(after.isLocked, c.lockedAfter) << c.name;
        EXPECT_EQ(after.kind, c.kind) << c.name;
        EXPECT_FALSE(grid.engine->config().mapping(273).isLocked) << c.name;
        if (c.result == KeyResult::handled) {
            grid.engine->undo();
            EXPECT_EQ(grid.engine->config().mapping(17).isLocked, c.locked) << c.name;
        } else {
            EXPECT_EQ(grid.engine->canUndo(), couldUndo) << c.name;
        }
    }
}

}  // namespace
}  // namespace veldrin::knob_grid_model_tests
