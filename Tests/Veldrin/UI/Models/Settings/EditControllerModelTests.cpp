#include "Veldrin/UI/Models/Settings/EditControllerModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Veldrin/UI/Models/Settings/SaveStatusModel.h"
#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::edit_controller_model_tests {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kFile = "/home/user/.local/share/Veldrin/Devices/four-knobs.json";
constexpr const char* kFourKnobs = R"({
  "name": "Four Knobs", "shortName": "Four", "match": ["Four MIDI"],
  "controls": [{"type": "knob", "count": 4, "cc": 20}]
})";

// The edit page of a learned four-knob controller whose description lies in the user's
// Devices folder; its first four mappings are named A, B, C and D so that moves show.
class EditControllerModelTest : public ::testing::Test, protected EngineFixture {
  protected:
    void SetUp() override {
        files.write(kFile, kFourKnobs);
        ResolvedProfile profile(deviceprofile::decode(kFourKnobs), false);
        profile.file = kFile;
        make(std::make_unique<ProfileDriver>(
                 profile, 1, ProfileDriverServices{midi, scheduler, scheduler, defaults}),
             false);
        engine->modifyConfig([](AppConfig& config) {
            for (int slot = 0; slot < 4; ++slot) {
                config.mappings[static_cast<std::size_t>(slot)].name = std::string(1, 'A' + slot);
            }
        });
    }

    std::unique_ptr<EditControllerModel> page(bool canRestart) {
        EditControllerModel::Services services{
            *engine, std::make_unique<ControllerLearner>(midi, profiles, random)};
        services.show = [this](const std::optional<SettingsPage>& page) { shown.push_back(page); };
        services.canRestart = canRestart;
        services.restart = [this] { ++restarts; };
        auto made = std::make_unique<EditControllerModel>(std::move(services));
        made->pageShown();
        return made;
    }
    Lines names() const {
        Lines all;
        for (int slot = 0; slot < 4; ++slot) {
            all.push_back(engine->config().mappings[static_cast<std::size_t>(slot)].name);
        }
        return all;
    }
    static Uuid idAt(const EditControllerModel& model, std::size_t index) {
        return model.learner().controls->at(index).id;
    }

    FakeMidiSystem midiSystem;
    FakeFileSystem files;
    MidiEngine midi{midiSystem, scheduler, scheduler, files};
    DeviceProfiles profiles{files, std::nullopt};
    std::vector<std::optional<SettingsPage>> shown;
    int restarts = 0;
};

TEST_F(EditControllerModelTest, ThePageLoadsTheDescriptionAndCancelGoesBackUnsaved) {
    auto model = page(false);
    const auto now = model->shown();
    EXPECT_EQ(now.header, "Edit Four Knobs");
    EXPECT_EQ(now.name, "Four Knobs");
    EXPECT_EQ(now.saveTitle, "Save") << "the app can't restart itself";
    EXPECT_TRUE(now.canSave);
    EXPECT_EQ(model->learner().controls->size(), 4u);

    model->learner().moveBy(idAt(*model, 0), 3);
    model->cancel();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], SettingsPage::controller("Four"));
    EXPECT_EQ(names(), (Lines{"A", "B", "C", "D"}));
    EXPECT_EQ(files.contents(kFile), kFourKnobs);
}

TEST_F(EditControllerModelTest, SavingMovesTheMappingsOnceAndASecondSaveOnlyWhatChangedSince) {
    auto model = page(false);
    SaveStatusModel status({model->learner(), false, [this] { ++restarts; }, {}});
    model->learner().moveBy(idAt(*model, 0), 3);
    model->save();
    EXPECT_EQ(names(), (Lines{"B", "C", "D", "A"}));
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(status.shown(), (SaveStatusModel::Shown{SaveStatusModel::kSaved, false, false, {}}))
        << "an edited description: the sentence alone";

    model->save();
    EXPECT_EQ(names(), (Lines{"B", "C", "D", "A"})) << "saved again without a restart";

    model->learner().moveBy(idAt(*model, 3), -3);
    model->save();
    EXPECT_EQ(names(), (Lines{"A", "B", "C", "D"}));
    EXPECT_EQ(model->learner().origins(), (std::vector<std::optional<int>>{0, 1, 2, 3}));
}

TEST_F(EditControllerModelTest, APageOpenedAgainBeforeTheRestartStartsFromTheSavedOrder) {
    {
        auto model = page(false);
        model->learner().moveBy(idAt(*model, 0), 3);
        model->save();
    }
    ASSERT_EQ(names(), (Lines{"B", "C", "D", "A"}));
    auto again = page(false);
    EXPECT_EQ(again->learner().controls->at(0).message(), "CC 21 · channel 1")
        << "the controls stand where their mappings now are";
    EXPECT_EQ(again->learner().origins(), (std::vector<std::optional<int>>{0, 1, 2, 3}));
    again->save();
    EXPECT_EQ(names(), (Lines{"B", "C", "D", "A"})) << "the driver still runs the old order";
    again->learner().moveBy(idAt(*again, 3), -3);
    again->save();
    EXPECT_EQ(names(), (Lines{"A", "B", "C", "D"}));
}

TEST_F(EditControllerModelTest, AFailedSaveMovesNothingAndShowsTheErrorInRed) {
    auto model = page(true);
    EXPECT_EQ(model->shown().saveTitle, "Save and Restart");
    SaveStatusModel status({model->learner(), true, [this] { ++restarts; }, {}});
    model->learner().remove(idAt(*model, 0));
    files.failReplacing = true;
    model->save();
    EXPECT_EQ(names(), (Lines{"A", "B", "C", "D"}));
    EXPECT_EQ(restarts, 0);
    const auto line = status.shown();
    EXPECT_FALSE(line.saved);
    ASSERT_TRUE(line.error);
    EXPECT_TRUE(line.error->starts_with("Couldn't save: ")) << *line.error;

    files.failReplacing = false;
    model->save();
    EXPECT_EQ(engine->config().mappings[0].name, "B");
    EXPECT_EQ(engine->config().mappings[2].name, "D");
    EXPECT_EQ(engine->config().mappings[3], EncoderMapping::factoryDefault(3))
        << "a removed control's mappings are not kept";
    EXPECT_EQ(restarts, 1) << "saved from an app that can restart itself";
    EXPECT_FALSE(status.shown().error);
}

TEST_F(EditControllerModelTest, NothingIsSavedWithoutControls) {
    auto model = page(false);
    for (int i = 0; i < 4; ++i) model->learner().remove(idAt(*model, 0));
    EXPECT_FALSE(model->shown().canSave);
    model->save();
    EXPECT_EQ(files.contents(kFile), kFourKnobs);
    EXPECT_EQ(names(), (Lines{"A", "B", "C", "D"}));
}

}  // namespace
}  // namespace veldrin::test::edit_controller_model_tests
