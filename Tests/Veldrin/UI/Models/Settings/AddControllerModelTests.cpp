#include "Veldrin/UI/Models/Settings/AddControllerModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "Veldrin/UI/Models/Settings/SaveStatusModel.h"
#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::add_controller_model_tests {
namespace {

using Model = AddControllerModel;
using Lines = std::vector<std::string>;

constexpr const char* kUser = "/home/user/.local/share/Veldrin/Devices";

MIDIMessage cc(int number, int value) {
    return {MIDIMessage::Kind::controlChange, 0, static_cast<std::uint8_t>(number),
            static_cast<std::uint8_t>(value)};
}

// The Add Controller page over a MIDI system the test plugs devices into; the app's own
// virtual port and a controller that an engine's link already takes are there from the start.
class AddControllerModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        midi.addVirtualSource("Veldrin Virtual");
        midi.addDevice("Twister", 7, true, true, "Midi Fighter Twister");
        ASSERT_FALSE(engine.start());
        claimed = engine.link(
            "Twister", [](const std::string& source) { return source == "Midi Fighter Twister"; });
    }

    std::unique_ptr<Model> page() {
        Model::Services services{std::make_unique<ControllerLearner>(engine, profiles, random),
                                 scheduler};
        services.requestedPort = &requestedPort;
        services.chooseAndImport = [this] { ++imports; };
        services.devicesFolder = kUser;
        auto made = std::make_unique<Model>(std::move(services));
        made->pageShown();
        return made;
    }
    void plug(const std::string& name) { midi.addDevice(name, 100 + ++plugged, true, true); }
    void play(const std::string& port, const MIDIMessage& message) {
        midi.inject(midi.sourceNamed(port), message);
    }
    // Chooses the picker's option with this title, as the user would.
    static void choose(Model& model, const std::string& title) {
        const auto options = model.shown().options;
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i] == title) return model.choose(static_cast<int>(i));
        }
        FAIL() << "no option " << title;
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
    DeviceProfiles profiles{files, std::nullopt};
    SequentialRandomSource random;
    std::shared_ptr<MIDIDeviceLink> claimed;
    Published<std::optional<std::string>> requestedPort;
    int imports = 0;
    int plugged = 0;
};

TEST_F(AddControllerModelTest, WithoutAFreeDeviceOnlyTheSentenceAndTheImportShow) {
    auto model = page();
    const auto shown = model->shown();
    EXPECT_FALSE(shown.showsPicker) << "own and claimed ports are never offered";
    EXPECT_TRUE(shown.showsImport);
    EXPECT_FALSE(shown.showsEditor);
    EXPECT_FALSE(shown.showsName);
    model->importShared();
    EXPECT_EQ(imports, 1);
}

TEST_F(AddControllerModelTest, APluggedDeviceIsListedWithinTwoSecondsWithoutANotification) {
    auto model = page();
    plug("Keys 49");
    scheduler.advance(1.9);
    EXPECT_FALSE(model->shown().showsPicker);
    scheduler.advance(0.1);
    EXPECT_EQ(model->shown().options, (Lines{"Choose…", "Keys 49"}));
    EXPECT_EQ(model->shown().selectedOption, 0);

    plug("Pads");
    midi.notify();
    scheduler.runDue();
    EXPECT_EQ(model->shown().options, (Lines{"Choose…", "Keys 49", "Pads"}))
        << "at once when the system announces it";
}

TEST_F(AddControllerModelTest, AnUnchangedListAnnouncesNothingAndAGonePageStopsReading) {
    plug("Keys 49");
    auto model = page();
    int announced = 0;
    const Connection counting =
        model->ports().names.changed.connect([&](const auto&) { ++announced; });
    scheduler.advance(6.0);
    EXPECT_EQ(announced, 0);
    model->pageGone();
    plug("Pads");
    scheduler.advance(4.0);
    EXPECT_EQ(*model->ports().names, (Lines{"Keys 49"}));
}

TEST_F(AddControllerModelTest, ChoosingAPortNamesTheControllerAfterItAndStartOverKeepsTheName) {
    plug("Keys 49 MIDI");
    plug("Pads");
    auto model = page();
    choose(*model, "Pads");
    model->setName("My Pads");
    choose(*model, "Keys 49 MIDI");
    auto shown = model->shown();
    EXPECT_EQ(shown.name, "Keys 49") << "the port's cleaned name replaces the typed one";
    EXPECT_EQ(shown.options, (Lines{"Keys 49 MIDI", "Pads"})) << "no more \"Choose…\"";
    EXPECT_EQ(shown.selectedOption, 0);
    EXPECT_TRUE(shown.showsEditor && shown.showsName);
    EXPECT_FALSE(shown.showsImport);
    EXPECT_FALSE(shown.canSave || shown.canStartOver) << "until a control is learned";

    scheduler.advance(2.0);
    EXPECT_EQ(model->shown().options, (Lines{"Keys 49 MIDI", "Pads"}))
        << "the port being learned stays listed";

    play("Keys 49 MIDI", cc(20, 5));
    EXPECT_TRUE(model->shown().canSave && model->shown().canStartOver);
    model->setName("Studio Keys");
    model->startOver();
    EXPECT_TRUE(model->learner().controls->empty());
    EXPECT_EQ(model->shown().name, "Studio Keys");
    EXPECT_EQ(model->learner().port.get(), "Keys 49 MIDI");
    play("Keys 49 MIDI", cc(21, 5));
    EXPECT_EQ(model->learner().controls->size(), 1u) << "still learning the same port";
}

TEST_F(AddControllerModelTest, AnOfferedPortIsLearnedOnceWhenThePageShowsOrLater) {
    plug("Keys 49");
    requestedPort = std::string("Keys 49");
    auto model = page();
    EXPECT_EQ(model->learner().port.get(), "Keys 49");
    EXPECT_EQ(requestedPort.get(), std::nullopt) << "the request is taken";
    play("Keys 49", cc(20, 5));

    model.reset();
    auto reopened = page();
    EXPECT_EQ(reopened->learner().port.get(), std::nullopt);

    plug("Pads");
    requestedPort = std::string("Pads");
    EXPECT_EQ(reopened->learner().port.get(), "Pads");
    EXPECT_EQ(requestedPort.get(), std::nullopt);
}

TEST_F(AddControllerModelTest, SavingANewControllerOffersItsFileAndARestartOnlyWhenPossible) {
    plug("Keys 49");
    auto model = page();
    choose(*model, "Keys 49");
    play("Keys 49", cc(20, 5));
    std::vector<std::string> revealed;
    int restarts = 0;
    SaveStatusModel cannot({model->learner(), false, [&] { ++restarts; },
                            [&](const std::string& path) { revealed.push_back(path); }});
    SaveStatusModel can({model->learner(), true, [&] { ++restarts; }, {}});
    EXPECT_EQ(cannot.shown(), SaveStatusModel::Shown{});

    model->save();
    EXPECT_EQ(cannot.shown(), (SaveStatusModel::Shown{SaveStatusModel::kSaved, true, false, {}}));
    EXPECT_EQ(can.shown(), (SaveStatusModel::Shown{SaveStatusModel::kSaved, true, true, {}}));
    cannot.showFile();
    EXPECT_EQ(revealed, (Lines{std::string(kUser) + "/keys-49.json"}));
    cannot.restartNow();
    EXPECT_EQ(restarts, 0);
    can.restartNow();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(files.exists(std::string(kUser) + "/keys-49.json"));

    files.failReplacing = true;
    model->save();
    const auto failed = cannot.shown();
    EXPECT_EQ(failed.saved, SaveStatusModel::kSaved) << "the earlier save still stands";
    ASSERT_TRUE(failed.error);
    EXPECT_TRUE(failed.error->starts_with("Couldn't save: ")) << *failed.error;
}

TEST_F(AddControllerModelTest, AnUnpluggedPortBeingLearnedStaysChosen) {
    const MidiObjectRef keys = midi.addDevice("Keys", 501, true, true, "Keys 49");
    auto model = page();
    choose(*model, "Keys 49");
    midi.unplug(keys);
    midi.notify();
    scheduler.runDue();
    const auto shown = model->shown();
    EXPECT_TRUE(shown.showsPicker);
    EXPECT_EQ(shown.options, (Lines{"Keys 49"}));
    EXPECT_TRUE(shown.showsEditor);
}

}  // namespace
}  // namespace veldrin::test::add_controller_model_tests
