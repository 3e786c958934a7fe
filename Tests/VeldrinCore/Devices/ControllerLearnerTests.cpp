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

namespace veldrin::test::controller_learner_tests {
namespace {

using Type = DeviceProfile::ControlType;
using Encoding = DeviceProfile::Encoding;
using Kind = MIDIMessage::Kind;
using Lines = std::vector<std::string>;

constexpr const char* kUser = "/home/user/.local/share/Veldrin/Devices";

MIDIMessage cc(int number, int value, int channel = 0) {
    return {Kind::controlChange, static_cast<std::uint8_t>(channel),
            static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)};
}
MIDIMessage noteOn(int number, int velocity, int channel = 0) {
    return {Kind::noteOn, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number),
            static_cast<std::uint8_t>(velocity)};
}
MIDIMessage noteOff(int number, int channel = 0) {
    return {Kind::noteOff, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(number),
            0};
}

// "knob", "encoder relative-offset", …: a control's kind as the tests read it.
std::string kindOf(const ControllerLearner::Control& control) {
    std::string text(rawValue(control.type()));
    if (control.group.encoding) text += " " + std::string(rawValue(*control.group.encoding));
    return text;
}

// A learner listening to a plugged-in controller named "Keys 49 MIDI"; the test plays the
// controller.
class ControllerLearnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        midi.addDevice("Keys 49", 501, true, true, "Keys 49 MIDI");
        ASSERT_FALSE(engine.start());
        learner.listen("Keys 49 MIDI");
    }

    void play(const MIDIMessage& message) {
        midi.inject(midi.sourceNamed("Keys 49 MIDI"), message);
    }
    void play(const std::vector<MIDIMessage>& messages) {
        for (const auto& message : messages) play(message);
    }
    const std::vector<ControllerLearner::Control>& controls() const { return *learner.controls; }
    Lines kinds() const {
        Lines all;
        for (const auto& control : controls()) all.push_back(kindOf(control));
        return all;
    }
    DeviceProfile decodeFile(const std::string& path) const {
        return deviceprofile::decode(files.contents(path));
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
    DeviceProfiles profiles{files, std::nullopt};
    SequentialRandomSource random;
    ControllerLearner learner{engine, profiles, random};
};

TEST_F(ControllerLearnerTest, TouchedControlsAreLearnedOncePerNumberAndChannel) {
    EXPECT_EQ(*learner.name, "Keys 49") << "the cleaned port name";
    for (int value = 30; value <= 40; ++value) play(cc(21, value));
    ASSERT_EQ(controls().size(), 1u);
    EXPECT_EQ(controls()[0].values.size(), 11u);
    EXPECT_EQ(controls()[0].message(), "CC 21 · channel 1");
    EXPECT_EQ(kindOf(controls()[0]), "knob");
    EXPECT_EQ(learner.selected.get(), controls()[0].id);

    play({cc(22, 10), cc(22, 11), cc(21, 5, 1), noteOn(36, 90, 9), cc(21, 41)});
    ASSERT_EQ(controls().size(), 4u) << "the same CC on channel 2 is another control";
    EXPECT_EQ(controls()[3].message(), "Note 36 · channel 10");
    EXPECT_EQ(learner.labels(), (Lines{"Knob 1", "Knob 2", "Knob 3", "Pad 1"}));
    EXPECT_EQ(learner.lastTouched.get(), controls()[0].id) << "a known control is selected";
    EXPECT_EQ(learner.selected.get(), controls()[0].id);

    play({MIDIMessage{Kind::programChange, 0, 5, 0}, noteOff(99)});
    EXPECT_EQ(controls().size(), 4u) << "program changes and stray note offs learn nothing";
}

TEST_F(ControllerLearnerTest, TheValuesAControlSendsDecideItsKind) {
    struct Case {
        const char* name;
        std::vector<MIDIMessage> messages;
        Lines kindAfterEach;
    };
    const Case cases[] = {
        {"a CC button", {cc(1, 127), cc(1, 0)}, {"button", "button"}},
        {"a knob turned down from its end stop",
         {cc(1, 127), cc(1, 126), cc(1, 121), cc(1, 120)},
         {"button", "encoder relative-twos", "encoder relative-twos", "knob"}},
        {"offset encoder", {cc(1, 63), cc(1, 65)}, {"knob", "encoder relative-offset"}},
        {"two's complement encoder", {cc(1, 1), cc(1, 127)}, {"knob", "encoder relative-twos"}},
        {"64 is no offset step", {cc(1, 63), cc(1, 64), cc(1, 65)}, {"knob", "knob", "knob"}},
        {"an encoder sending only 65",
         {cc(1, 65), cc(1, 65), cc(1, 65)},
         {"knob", "knob", "encoder relative-offset"}},
        {"a note button with one velocity",
         {noteOn(36, 127), noteOff(36), noteOn(36, 127), noteOff(36), noteOn(36, 127)},
         {"pad", "pad", "pad", "pad", "button"}},
        {"a pad hit with varying force",
         {noteOn(36, 90), noteOn(36, 90), noteOn(36, 91)},
         {"pad", "pad", "pad"}},
    };
    for (const Case& c : cases) {
        learner.listen("Keys 49 MIDI");
        Lines seen;
        for (const auto& message : c.messages) {
            play(message);
            seen.push_back(kinds().at(0));
        }
        EXPECT_EQ(seen, c.kindAfterEach) << c.name;
    }
}

TEST_F(ControllerLearnerTest, AUserTypeIsKeptUntilTheValuesSayOtherwise) {
    play(cc(7, 10));
    const Uuid id = controls()[0].id;
    learner.setType(Type::fader, id);
    play({cc(7, 20), cc(7, 30)});
    EXPECT_EQ(kinds(), Lines{"fader"});
    learner.setType(Type::encoder, id);
    EXPECT_EQ(kinds(), Lines{"encoder relative-twos"}) << "an encoder gets a default encoding";
    learner.setType(Type::fader, id);
    learner.listen("Keys 49 MIDI");
    play(cc(7, 0));
    learner.setType(Type::fader, controls()[0].id);
    play(cc(7, 127));
    EXPECT_EQ(kinds(), Lines{"button"}) << "only 0 and 127 make a button of a fader too";
}

TEST_F(ControllerLearnerTest, NoControlPastTheSixtyFourthIsLearned) {
    for (int n = 0; n < 64; ++n) play(cc(n, 10));
    play(cc(64, 10));
    EXPECT_EQ(controls().size(), 64u);
    play(cc(5, 11));
    EXPECT_EQ(learner.selected.get(), controls()[5].id) << "the learned ones still select";
}

TEST_F(ControllerLearnerTest, ControlsAreEditedMovedAndRemoved) {
    play({cc(1, 10), cc(2, 10), cc(3, 10), noteOn(40, 100), cc(4, 10)});
    auto ids = [this] {
        std::vector<Uuid> all;
        for (const auto& control : controls()) all.push_back(control.id);
        return all;
    };
    const auto before = ids();
    learner.setLabel("  Volume\t", before[1]);
    learner.setLabel(" ", before[2]);
    learner.setLightsFollow(true, before[0]);
    learner.setLightsFollow(true, before[3]);
    EXPECT_EQ(controls()[1].label(), "Volume");
    EXPECT_EQ(controls()[2].label(), std::nullopt);
    EXPECT_EQ(controls()[0].group.feedback, DeviceProfile::Feedback::ring);
    EXPECT_EQ(controls()[3].group.feedback, DeviceProfile::Feedback::led);
    EXPECT_EQ(learner.labels(), (Lines{"Knob 1", "Volume 1", "Knob 2", "Pad 1", "Knob 3"}));

    learner.moveTo(before[0], 3);
    EXPECT_EQ(ids(), (std::vector<Uuid>{before[1], before[2], before[0], before[3], before[4]}));
    learner.moveBy(before[2], -5);
    EXPECT_EQ(ids().front(), before[2]);

    learner.selected = before[0];
    learner.remove(before[0]);  // now at position 2, followed by before[3]
    EXPECT_EQ(learner.selected.get(), before[3]);
    learner.selected = before[4];
    learner.lastTouched = before[4];
    learner.remove(before[4]);
    EXPECT_EQ(learner.selected.get(), before[3]) << "the last one's predecessor";
    EXPECT_EQ(learner.lastTouched.get(), std::nullopt);
    learner.remove(random.numbered(999));  // unknown: nothing happens
    EXPECT_EQ(controls().size(), 3u);
}

TEST_F(ControllerLearnerTest, RowsFollowTheColumnsAndTheControlsThatStartARow) {
    play({cc(1, 10), cc(2, 10), cc(3, 10), cc(4, 10), cc(5, 10)});
    auto sizes = [this] {
        std::vector<std::size_t> all;
        for (const auto& row : learner.rows()) all.push_back(row.size());
        return all;
    };
    learner.columns = 2;
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{2, 2, 1}));
    learner.setStartsRow(true, controls()[1].id);
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{1, 2, 2}));
}

TEST(ControllerLearnerNames, PortNamesAreCleanedOfTheirUsualEndings) {
    struct Case {
        const char* port;
        const char* name;
    };
    const Case cases[] = {
        {"Keys 49 MIDI", "Keys 49"},
        {"Pads Port 1", "Pads"},
        {"Pads MIDI Port 1 Bluetooth", "Pads MIDI Port 1"},
        {"Pads Port 1 MIDI", "Pads"},
        {"Pads Bluetooth", "Pads"},
        {"MIDI", "MIDI"},
        {"Pads MIDI MIDI", "Pads MIDI"},
    };
    for (const Case& c : cases) EXPECT_EQ(ControllerLearner::cleanName(c.port), c.name) << c.port;
}

TEST_F(ControllerLearnerTest, ANameAlreadyTypedIsKeptWhenListeningElsewhere) {
    learner.name = "My Keys";
    learner.listen("Other MIDI");
    EXPECT_EQ(*learner.name, "My Keys");
    EXPECT_EQ(learner.port.get(), "Other MIDI");
}

// Learning, building the description and writing it.

TEST_F(ControllerLearnerTest, RunsOfLikeControlsAreWrittenAsOneGroup) {
    struct Case {
        const char* name;
        std::vector<MIDIMessage> messages;
        std::string controlsJson;
    };
    const Case cases[] = {
        {"a run of four",
         {cc(20, 5), cc(21, 5), cc(22, 5), cc(23, 5)},
         R"([{"channel":1,"count":4,"cc":20,"type":"knob"}])"},
        {"a gap",
         {cc(20, 5), cc(21, 5), cc(23, 5)},
         R"([{"channel":1,"count":2,"cc":20,"type":"knob"},{"channel":1,"cc":23,"type":"knob"}])"},
        {"an encoder in the run",
         {cc(20, 5), cc(21, 65), cc(21, 65), cc(21, 65), cc(22, 5)},
         R"([{"channel":1,"cc":20,"type":"knob"},)"
         R"({"channel":1,"cc":21,"encoding":"relative-offset","type":"encoder"},)"
         R"({"channel":1,"cc":22,"type":"knob"}])"},
    };
    for (const Case& c : cases) {
        learner.listen("Keys 49 MIDI");
        play(c.messages);
        EXPECT_EQ(toJson(*learner.profile().controls), Json::parse(c.controlsJson)) << c.name;
    }
}

TEST_F(ControllerLearnerTest, ALayoutIsWrittenOnlyWhenAControlStartsARow) {
    play({cc(1, 10), cc(2, 10), cc(3, 10), noteOn(40, 100)});
    learner.columns = 2;
    auto description = learner.profile();
    EXPECT_EQ(description.layout, std::nullopt);
    EXPECT_EQ(description.columns, 2);

    learner.columns = 8;
    learner.setStartsRow(true, controls()[2].id);
    description = learner.profile();
    EXPECT_EQ(description.layout, (std::vector<Lines>{{"Knob 1", "Knob 2"}, {"Knob 3", "Pad 1"}}));
    EXPECT_EQ(description.name, "Keys 49");
    EXPECT_EQ(description.shortName, "Keys 49");
    EXPECT_EQ(description.match, Lines{"Keys 49 MIDI"}) << "the port's full name";
    EXPECT_EQ(description.channel, std::nullopt);
}

TEST_F(ControllerLearnerTest, SavingWritesAtomicallyUnderOneNamingSchemeAndReportsFailures) {
    learner.saveFile();
    EXPECT_EQ(learner.saveError.get(), "Couldn't save: has no controls");
    EXPECT_EQ(learner.savedFile.get(), std::nullopt);
    EXPECT_FALSE(files.entryNames(kUser)) << "nothing is written before validation passes";

    play({cc(20, 5), cc(21, 5)});
    learner.name = "";  // cleared by the user: the cleaned port name
    learner.saveFile();
    const std::string first = std::string(kUser) + "/keys-49.json";
    EXPECT_EQ(learner.savedFile.get(), first);
    EXPECT_EQ(learner.saveError.get(), std::nullopt);
    EXPECT_EQ(decodeFile(first).name, "Keys 49");

    files.failReplacing = true;
    play(cc(30, 5));
    learner.saveFile();
    const std::string failure = learner.saveError.get().value_or("");
    EXPECT_TRUE(failure.starts_with("Couldn't save: ") && failure.size() > 15) << failure;
    EXPECT_EQ(learner.savedFile.get(), first) << "the last success stays";
    EXPECT_EQ(decodeFile(first).controls->size(), 1u) << "a failed write leaves the old file";
    files.failReplacing = false;

    struct Case {
        const char* name;
        std::string typed;
        std::string file;
    };
    const Case cases[] = {
        {"words and brackets", "My Controller (2)", "my-controller-2.json"},
        {"punctuation only", "!!!", "controller.json"},
        {"a slash", "AC/DC", "ac-dc.json"},
    };
    for (const Case& c : cases) {
        learner.name = c.typed;
        EXPECT_EQ(learner.save(), std::string(kUser) + "/" + c.file) << c.name;
    }
    EXPECT_TRUE(files.exists(first)) << "renaming writes a second file and leaves the first";
}

TEST_F(ControllerLearnerTest, ADescriptionWithoutPortOrNameIsCalledController) {
    learner.stop();
    ControllerLearner fresh{engine, profiles, random};
    fresh.edit(deviceprofile::decode(
                   R"({"name": " ", "match": [], "controls": [{"type": "knob", "cc": 1}]})"),
               std::nullopt);
    const auto description = fresh.profile();
    EXPECT_EQ(description.name, "Controller");
    EXPECT_EQ(fresh.save(), std::string(kUser) + "/controller.json");
}

// Editing a saved description.

class ControllerLearnerEditTest : public ControllerLearnerTest {
  protected:
    std::string userFile(const std::string& name) const { return std::string(kUser) + "/" + name; }
    void open(const std::string& json, const std::string& file = "pads.json") {
        files.write(userFile(file), json);
        learner.edit(deviceprofile::decode(json), userFile(file));
    }
    Lines numbers() const {
        Lines all;
        for (const auto& control : controls()) all.push_back(control.message());
        return all;
    }
};

TEST_F(ControllerLearnerEditTest, AGroupBecomesSingleControlsAndSavesBackAsOneGroup) {
    open(R"({"name": "Pads", "shortName": "PADS", "match": ["Pads MIDI"], "channel": 2,
             "pairs": {"turns": "Knob", "presses": "Button"}, "face": {"width": 4, "height": 2},
             "controls": [{"type": "knob", "cc": 20, "count": 4}]})");
    EXPECT_EQ(numbers(), (Lines{"CC 20 · channel 2", "CC 21 · channel 2", "CC 22 · channel 2",
                                "CC 23 · channel 2"}));
    EXPECT_EQ(learner.origins(), (std::vector<std::optional<int>>{0, 1, 2, 3}));
    EXPECT_EQ(learner.port.get(), "Pads MIDI");

    const auto path = learner.save();
    EXPECT_EQ(path, userFile("pads.json")) << "the edited file, not one named after PADS";
    const auto saved = decodeFile(path);
    EXPECT_EQ(toJson(*saved.controls),
              Json::parse(R"([{"type": "knob", "cc": 20, "count": 4, "channel": 2}])"));
    EXPECT_EQ(saved.shortName, "PADS");
    EXPECT_EQ(saved.match, Lines{"Pads MIDI"});
    EXPECT_TRUE(saved.pairs && saved.face);
    EXPECT_EQ(saved.channel, std::nullopt);

    learner.moveTo(controls()[2].id, 0);
    EXPECT_EQ(learner.origins(), (std::vector<std::optional<int>>{2, 0, 1, 3}));
}

TEST_F(ControllerLearnerEditTest, TheLayoutOrdersTheControlsAndIsWrittenUnderTheNewNumbering) {
    open(R"({"name": "Pads", "match": ["Pads MIDI"],
             "controls": [{"type": "knob", "cc": 20, "count": 2}, {"type": "fader", "cc": 30}],
             "layout": [["Knob 2", "", "knob 1"], ["Fader 1", "Nothing"]]})");
    EXPECT_EQ(learner.labels(), (Lines{"Knob 1", "Knob 2", "Fader 1"}));
    EXPECT_EQ(numbers(), (Lines{"CC 21 · channel 1", "CC 20 · channel 1", "CC 30 · channel 1"}));
    std::vector<bool> starts;
    for (const auto& control : controls()) starts.push_back(control.startsRow);
    EXPECT_EQ(starts, (std::vector<bool>{false, false, true}));

    const auto saved = decodeFile(learner.save());
    EXPECT_EQ(toJson(*saved.controls), Json::parse(R"([{"type": "knob", "cc": 21, "channel": 1},
                              {"type": "knob", "cc": 20, "channel": 1},
                              {"type": "fader", "cc": 30, "channel": 1}])"));
    EXPECT_EQ(saved.layout, (std::vector<Lines>{{"Knob 1", "Knob 2"}, {"Fader 1"}}));
}

TEST_F(ControllerLearnerEditTest, OddCountsListsAndLightsSurviveARoundTrip) {
    open(R"({"name": "Odd", "match": ["Odd"], "controls": [
             {"type": "pad", "note": 36, "count": 0},
             {"type": "button", "cc": 50, "count": -3},
             {"type": "knob", "cc": [1, 2, 9], "count": 3,
              "light": {"cc": 60, "sysex": "F0 01 {index} {value} F7", "index": [4, 5, 6],
                        "colors": "rgb", "channel": 3}}]})",
         "odd.json");
    EXPECT_EQ(numbers(), (Lines{"Note 36 · channel 1", "CC 50 · channel 1", "CC 1 · channel 1",
                                "CC 2 · channel 1", "CC 9 · channel 1"}));
    const auto saved = decodeFile(learner.save());
    EXPECT_EQ(toJson(*saved.controls), Json::parse(R"([
        {"type": "pad", "note": 36, "channel": 1},
        {"type": "button", "cc": 50, "channel": 1},
        {"type": "knob", "cc": 1, "count": 2, "channel": 1,
         "light": {"cc": 60, "sysex": "F0 01 {index} {value} F7", "index": 4, "colors": "rgb",
                   "channel": 3}},
        {"type": "knob", "cc": 9, "channel": 1,
         "light": {"cc": 62, "sysex": "F0 01 {index} {value} F7", "index": 6, "colors": "rgb",
                   "channel": 3}}])"))
        << "a list saves as runs where it counts up by one; the light's template stays";

    open(R"({"name": "Short", "match": ["Short"],
             "controls": [{"type": "knob", "cc": [7], "count": 2}]})",
         "short.json");
    EXPECT_EQ(numbers(), (Lines{"CC 7 · channel 1", "CC -1 · channel 1"}));
    learner.saveFile();
    EXPECT_EQ(learner.saveError.get(), "Couldn't save: cc -1 isn't 0…127");
    learner.remove(controls()[1].id);
    learner.saveFile();
    EXPECT_EQ(learner.saveError.get(), std::nullopt);
}

TEST_F(ControllerLearnerEditTest, TheControllersFirstUnitIsHeardThroughTheTap) {
    open(R"({"name": "Pads", "shortName": "Keys 49", "match": ["Keys 49 MIDI"],
             "controls": [{"type": "knob", "cc": 20, "count": 2}]})");
    auto first =
        engine.link("Keys 49", [](const std::string& port) { return port == "Keys 49 MIDI"; });
    play(cc(21, 100));
    EXPECT_EQ(learner.selected.get(), controls()[1].id) << "touching a control selects it";
    play({cc(22, 10), cc(22, 11), cc(22, 12)});
    ASSERT_EQ(controls().size(), 3u) << "a missing control is added";
    EXPECT_EQ(controls()[0].type(), Type::knob) << "controls of the description keep their type";
    engine.removeLink(*first);

    auto second =
        engine.link("Keys 49 2", [](const std::string& port) { return port == "Keys 49 MIDI"; });
    play(cc(40, 1));
    EXPECT_EQ(controls().size(), 3u) << "another unit isn't heard";
    learner.stop();
    EXPECT_FALSE(engine.tap) << "stopping gives the tap back";
}

TEST_F(ControllerLearnerEditTest, OnlyPlainDescriptionsInTheUsersFolderCanBeEdited) {
    const auto plain = deviceprofile::decode(
        R"({"name": "P", "match": ["P"], "controls": [{"type": "knob", "cc": 1}]})");
    auto withBanks = plain;
    withBanks.banks = std::vector<DeviceProfile::Bank>{};
    auto withButtons = plain;
    withButtons.bankButtons = Lines{"Button 1"};
    struct Case {
        const char* name;
        const DeviceProfile& description;
        std::optional<std::string> file;
        bool editable;
    };
    const Case cases[] = {
        {"in the user's folder", plain, userFile("p.json"), true},
        {"through a dotted path", plain, std::string(kUser) + "/../Devices/./p.json", true},
        {"built in", plain, "/app/share/veldrin/Devices/p.json", false},
        {"in a sub-folder", plain, userFile("old/p.json"), false},
        {"no file", plain, std::nullopt, false},
        {"with banks", withBanks, userFile("p.json"), false},
        {"with bank buttons", withButtons, userFile("p.json"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(learner.canEdit(c.description, c.file), c.editable) << c.name;
    }
}

}  // namespace
}  // namespace veldrin::test::controller_learner_tests
