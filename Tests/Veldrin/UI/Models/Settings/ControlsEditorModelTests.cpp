#include "Veldrin/UI/Models/Settings/ControlsEditorModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::controls_editor_model_tests {
namespace {

using Model = ControlsEditorModel;
using Type = DeviceProfile::ControlType;
using Lines = std::vector<std::string>;
using Sizes = std::vector<std::size_t>;

MIDIMessage cc(int number, int value) {
    return {MIDIMessage::Kind::controlChange, 0, static_cast<std::uint8_t>(number),
            static_cast<std::uint8_t>(value)};
}
MIDIMessage noteOn(int number) {
    return {MIDIMessage::Kind::noteOn, 9, static_cast<std::uint8_t>(number), 100};
}

// The editor of a learner listening to "Keys 49 MIDI"; the test touches the controller's
// controls and clicks, drags and types as the user would.
class ControlsEditorModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        midi.addDevice("Keys 49", 501, true, true, "Keys 49 MIDI");
        ASSERT_FALSE(engine.start());
        learner.listen("Keys 49 MIDI");
    }

    void play(const MIDIMessage& message) {
        midi.inject(midi.sourceNamed("Keys 49 MIDI"), message);
    }
    // Turns `count` knobs, CC 20, 21, …, each through a few values.
    void turnKnobs(int count) {
        for (int i = 0; i < count; ++i) {
            for (int value : {10, 40, 90}) play(cc(20 + i, value));
        }
    }
    Uuid idAt(std::size_t index) const { return learner.controls->at(index).id; }
    Sizes rowSizes() const {
        Sizes sizes;
        for (const auto& row : model.shown().rows) sizes.push_back(row.size());
        return sizes;
    }
    // The controls by the CC number each was learned with, in list order.
    std::vector<std::int64_t> order() const {
        std::vector<std::int64_t> numbers;
        for (const auto& control : *learner.controls) numbers.push_back(control.number() - 19);
        return numbers;
    }
    Lines tileLabels() const {
        Lines labels;
        for (const auto& row : model.shown().rows) {
            for (const auto& tile : row) labels.push_back(tile.label);
        }
        return labels;
    }
    void drag(std::size_t from, std::size_t onto) {
        model.startDrag(idAt(from));
        model.dropOnto(idAt(onto)).entered();
        EXPECT_TRUE(model.dropOnto(*model.drag().id).dropped());
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
    DeviceProfiles profiles{files, std::nullopt};
    SequentialRandomSource random;
    ControllerLearner learner{engine, profiles, random};
    Model model{learner, true};
};

TEST_F(ControlsEditorModelTest, BeforeTheFirstControlOnlyTheHintAndTheFooterShow) {
    const Model::Shown shown = model.shown();
    EXPECT_TRUE(shown.showsHint);
    EXPECT_TRUE(shown.rows.empty());
    EXPECT_FALSE(shown.selected);
    EXPECT_EQ(shown.footer,
              "Touch every control in order, left to right and top to bottom: each new one is "
              "added. Its type is a guess from what it sends. Click one (or touch it) to change "
              "it; drag to move it. Up to 64 controls.");
    EXPECT_EQ(Model(learner, false).shown().footer,
              "Click a control, or touch it on the device, to change it; drag to move it. "
              "Touching one that isn't here adds it.");

    turnKnobs(1);
    EXPECT_FALSE(model.shown().showsHint);
    EXPECT_EQ(model.shown().columnsTitle, "At most 8 per row");
}

TEST_F(ControlsEditorModelTest, RowsFollowTheColumnsAndTheRowMarks) {
    turnKnobs(10);
    EXPECT_EQ(rowSizes(), (Sizes{8, 2}));
    model.setStartsRow(true, idAt(3));
    EXPECT_EQ(rowSizes(), (Sizes{3, 7}));
    model.setColumns(4);
    EXPECT_EQ(rowSizes(), (Sizes{3, 4, 3}));
    EXPECT_EQ(model.shown().columnsTitle, "At most 4 per row");

    model.setColumns(0);
    EXPECT_EQ(*learner.columns, 1);
    model.setColumns(17);
    EXPECT_EQ(*learner.columns, 16);
}

TEST_F(ControlsEditorModelTest, ADraggedTileTakesThePlaceOfEachTileItIsDraggedOver) {
    turnKnobs(4);
    drag(0, 2);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{2, 3, 1, 4})) << "the first onto the third";

    learner.moveTo(idAt(2), 0);
    ASSERT_EQ(order(), (std::vector<std::int64_t>{1, 2, 3, 4}));
    drag(3, 1);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{1, 4, 2, 3})) << "the fourth onto the second";

    drag(2, 2);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{1, 4, 2, 3})) << "onto itself";
    EXPECT_FALSE(model.drag().id) << "a drop ends the drag";
    EXPECT_FALSE(model.dropOnto(idAt(0)).entered()) << "no drag in progress";
}

TEST_F(ControlsEditorModelTest, DraggingOverSeveralTilesMovesAtEachAndLabelsFollowTheOrder) {
    turnKnobs(4);
    EXPECT_EQ(tileLabels(), (Lines{"Knob 1", "Knob 2", "Knob 3", "Knob 4"}));
    const Uuid second = idAt(1);
    model.startDrag(second);
    EXPECT_TRUE(model.dropOnto(idAt(0)).entered());
    EXPECT_EQ(model.shown().rows[0][0].id, second);
    EXPECT_EQ(model.shown().rows[0][0].label, "Knob 1") << "the moved knob is numbered anew";
    EXPECT_TRUE(model.dropOnto(idAt(3)).entered());
    EXPECT_EQ(order(), (std::vector<std::int64_t>{1, 3, 4, 2}));
}

TEST_F(ControlsEditorModelTest, TilesShowTheControlAndWhetherItIsSelectedOrTouched) {
    turnKnobs(2);
    play(noteOn(36));
    const auto tiles = model.shown().rows.at(0);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].symbol, "dial.low");
    EXPECT_EQ(tiles[0].caption, "CC 20");
    EXPECT_EQ(tiles[0].message, "CC 20 · channel 1");
    EXPECT_EQ(tiles[2].symbol, "square.fill");
    EXPECT_EQ(tiles[2].caption, "N 36");
    EXPECT_EQ(tiles[2].message, "Note 36 · channel 10");
    EXPECT_TRUE(tiles[2].isTouched && tiles[2].isSelected) << "the control touched last";

    model.click(idAt(0));
    const auto clicked = model.shown().rows.at(0);
    EXPECT_TRUE(clicked[0].isSelected);
    EXPECT_FALSE(clicked[0].isTouched);
    EXPECT_TRUE(clicked[2].isTouched);
    EXPECT_FALSE(clicked[2].isSelected);
    EXPECT_EQ(model.shown().selected->header, "Knob 1");
}

TEST_F(ControlsEditorModelTest, TheTypePickerOffersFiveTypesAndRetypingKeepsTheLights) {
    play(noteOn(36));
    const Uuid pad = idAt(0);
    auto section = *model.shown().selected;
    EXPECT_EQ(section.sends, "Note 36 · channel 10");
    EXPECT_EQ(section.typeOption, 3) << "Pad";
    EXPECT_EQ(section.namePlaceholder, "Pad");
    EXPECT_FALSE(section.lightsFollow);

    model.setLightsFollow(true, pad);
    EXPECT_EQ(learner.controls->at(0).group.feedback, DeviceProfile::Feedback::led);
    model.setType(0, pad);
    EXPECT_EQ(learner.controls->at(0).type(), Type::knob);
    EXPECT_EQ(learner.controls->at(0).group.feedback, DeviceProfile::Feedback::led)
        << "kept on retype";
    EXPECT_TRUE(model.shown().selected->lightsFollow);

    model.setType(2, pad);
    EXPECT_EQ(learner.controls->at(0).group.encoding, DeviceProfile::Encoding::relativeTwos);
    model.setLightsFollow(false, pad);
    model.setLightsFollow(true, pad);
    EXPECT_EQ(learner.controls->at(0).group.feedback, DeviceProfile::Feedback::ring);

    const auto titles = [] {
        Lines all;
        for (const auto& option : Model::kTypeOptions) all.push_back(option.title);
        return all;
    }();
    EXPECT_EQ(titles, (Lines{"Knob", "Fader", "Endless encoder", "Pad", "Button"}));
}

TEST_F(ControlsEditorModelTest, AControlOfATypeNotOfferedShowsNoOption) {
    learner.edit(deviceprofile::decode(R"({"name": "Rings", "match": ["Rings"],
        "controls": [{"type": "knobWithRing", "cc": 1}, {"type": "litFader", "cc": 2}]})"),
                 std::nullopt);
    model.click(idAt(0));
    EXPECT_EQ(model.shown().selected->typeOption, std::nullopt);
    EXPECT_EQ(model.shown().rows[0][0].symbol, "dial.medium");
    EXPECT_EQ(model.shown().rows[0][1].symbol, "slider.vertical.3");
    model.setType(1, idAt(0));
    EXPECT_EQ(learner.controls->at(0).type(), Type::fader);
}

TEST_F(ControlsEditorModelTest, NamesAreTrimmedAndAnEmptyNameBringsBackTheNumberedWord) {
    turnKnobs(2);
    model.setName("  Bass\t", idAt(1));
    EXPECT_EQ(tileLabels(), (Lines{"Knob 1", "Bass 1"}));
    model.click(idAt(1));
    EXPECT_EQ(model.shown().selected->name, "Bass");
    model.setName("   ", idAt(1));
    EXPECT_EQ(tileLabels(), (Lines{"Knob 1", "Knob 2"}));
    EXPECT_EQ(model.shown().selected->name, "");
}

TEST_F(ControlsEditorModelTest, TheFirstControlCannotStartARowNorMoveEarlier) {
    turnKnobs(1);
    auto only = *model.shown().selected;
    EXPECT_FALSE(only.canMarkRow);
    EXPECT_FALSE(only.canMoveEarlier);
    EXPECT_FALSE(only.canMoveLater);

    turnKnobs(3);
    model.click(idAt(1));
    auto second = *model.shown().selected;
    EXPECT_TRUE(second.canMarkRow && second.canMoveEarlier && second.canMoveLater);
    model.moveEarlier(second.id);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{2, 1, 3}));
    EXPECT_FALSE(model.shown().selected->canMoveEarlier);
    model.moveLater(second.id);
    model.moveLater(second.id);
    EXPECT_EQ(order(), (std::vector<std::int64_t>{1, 3, 2}));
    EXPECT_FALSE(model.shown().selected->canMoveLater);
}

TEST_F(ControlsEditorModelTest, RemovingSelectsTheNextElseTheLastElseNothing) {
    turnKnobs(3);
    const Uuid second = idAt(1);
    const Uuid third = idAt(2);
    model.click(second);
    model.deleteSelected();
    EXPECT_EQ(learner.selected.get(), third) << "the control that followed";
    model.remove(third);
    EXPECT_EQ(learner.selected.get(), idAt(0)) << "the new last one";
    model.deleteSelected();
    EXPECT_EQ(learner.selected.get(), std::nullopt);
    EXPECT_FALSE(model.shown().selected);
    EXPECT_TRUE(model.shown().showsHint);

    model.deleteSelected();  // the Delete key with nothing selected
    EXPECT_TRUE(learner.controls->empty());
}

TEST_F(ControlsEditorModelTest, StartingOverKeepsStaleIdsThatHighlightNothing) {
    turnKnobs(2);
    learner.listen("Keys 49 MIDI");
    ASSERT_TRUE(learner.selected.get().has_value());
    EXPECT_FALSE(model.shown().selected);
    turnKnobs(1);
    EXPECT_TRUE(model.shown().rows.at(0).at(0).isSelected);
}

}  // namespace
}  // namespace veldrin::test::controls_editor_model_tests
