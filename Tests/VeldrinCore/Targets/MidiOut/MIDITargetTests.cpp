#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/FakeMidiSystem.h"
#include "Support/FakeWebSocketClient.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/MidiOut/MIDITarget.h"
#include "VeldrinCore/Targets/MidiOut/MidiOutTargetFactory.h"
#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"

namespace veldrin::test::midi_target_tests {
namespace {

using Kind = MIDIMessage::Kind;
using Messages = std::vector<MIDIMessage>;

MIDIMessage cc(std::uint8_t channel, std::uint8_t number, std::uint8_t value) {
    return {Kind::controlChange, channel, number, value};
}
MIDIMessage noteOn(std::uint8_t channel, std::uint8_t number, std::uint8_t velocity) {
    return {Kind::noteOn, channel, number, velocity};
}
MIDIMessage noteOff(std::uint8_t channel, std::uint8_t number, std::uint8_t velocity = 0) {
    return {Kind::noteOff, channel, number, velocity};
}

class MIDITargetTest : public ::testing::Test {
  protected:
    // A midi mapping of slot 3 on bank 1: channel 1 (0-based 0), turn CC 23, push note 39.
    static EncoderMapping mapping(MIDITurnMode turn, MIDIPushKind push, bool toggles = false) {
        EncoderMapping m = EncoderMapping::factoryDefault(3);
        m.kind = TargetKind::midi;
        m.midiTurn = turn;
        m.midiPush = push;
        m.midiPushToggles = toggles;
        return m;
    }

    std::shared_ptr<MIDITarget> make(const EncoderMapping& m) {
        auto target = std::make_shared<MIDITarget>(m, port, scheduler);
        target->onExternalChange = [this](double v) { rings.push_back(v); };
        target->onIndicatorChange = [this](bool on) { lights.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> s) { statuses.push_back(s); };
        target->onValueText = [this](std::optional<std::string> t) { texts.push_back(t); };
        target->start();
        return target;
    }

    // What the port sent since the last call, decoded.
    Messages sent() {
        Messages messages;
        for (const auto& send : midi.sentFromVirtualSources()) {
            for (const auto word : send.words) {
                if (auto m = decodeChannelVoiceWord(word)) {
                    // The wire keeps 0x80 for a note off; decoding tells it from 0x90 v0.
                    if (((word >> 20) & 0xF) == 0x8) m->kind = Kind::noteOff;
                    messages.push_back(*m);
                }
            }
        }
        midi.clearVirtualSent();
        return messages;
    }
    void inject(const MIDIMessage& m) {
        const std::array<std::uint32_t, 1> words{channelMessageWord(m)};
        midi.injectToVirtualDestination(port.destination(), words);
    }

    FakeMidiSystem midi;
    InMemoryStore defaults;
    SequentialRandomSource random;
    ManualScheduler scheduler;
    VirtualMIDIPort port{midi, defaults, random};
    std::vector<double> rings;
    std::vector<bool> lights;
    std::vector<std::optional<TargetStatus>> statuses;
    std::vector<std::optional<std::string>> texts;
};

TEST_F(MIDITargetTest, NumbersComeFromTheMappingOrTheControlsPlace) {
    struct Case {
        const char* name;
        std::int64_t id;
        std::optional<std::int64_t> channel, turnCC, pushNumber;
        MIDIPushKind push;
        MIDIMessage turn, press;
    };
    const std::vector<Case> cases{
        {"bank 1 control 3", 3, {}, {}, {}, MIDIPushKind::note, cc(0, 23, 127), noteOn(0, 39, 127)},
        {"bank 2 control 0, press CC",
         16,
         {},
         {},
         {},
         MIDIPushKind::cc,
         cc(1, 20, 127),
         cc(1, 52, 127)},
        {"Shift layer of bank 4",
         256 + 48 + 15,
         {},
         {},
         {},
         MIDIPushKind::note,
         cc(7, 35, 127),
         noteOn(7, 51, 127)},
        {"own numbers", 3, 10, 90, 100, MIDIPushKind::cc, cc(9, 90, 127), cc(9, 100, 127)},
        {"out of range numbers are clamped", 3, 40, 300, -5, MIDIPushKind::note, cc(15, 127, 127),
         noteOn(15, 0, 127)},
    };
    for (const auto& c : cases) {
        EncoderMapping m = mapping(MIDITurnMode::absolute, c.push);
        m.id = c.id;
        m.midiChannel = c.channel;
        m.midiTurnCC = c.turnCC;
        m.midiPushNumber = c.pushNumber;
        auto target = make(m);
        target->encoderChanged(1.0);
        target->pushChanged(true);
        EXPECT_EQ(sent(), (Messages{c.turn, c.press})) << c.name;
        target->stop();
        sent();
    }
}

TEST_F(MIDITargetTest, AnAbsoluteTurnSendsTheValueAndShowsIt) {
    auto target = make(mapping(MIDITurnMode::absolute, MIDIPushKind::none));
    EXPECT_EQ(statuses, std::vector<std::optional<TargetStatus>>{std::nullopt});
    target->encoderChanged(0.5);  // 63.5 rounds away from zero
    target->encoderChanged(0.0);
    target->recall(1.0, true);  // a recalled state alone sends nothing
    target->recall(std::nullopt, false);
    EXPECT_EQ(sent(), (Messages{cc(0, 23, 64), cc(0, 23, 0), cc(0, 23, 127)}));
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"64", "0", "127"}));
    EXPECT_TRUE(rings.empty());
}

TEST_F(MIDITargetTest, ARelativeTurnSendsUpToSixteenStepsAndRecentres) {
    auto target = make(mapping(MIDITurnMode::relative, MIDIPushKind::none));
    EXPECT_EQ(rings, std::vector<double>{0.5}) << "the ring starts in the middle";

    target->encoderChanged(0.53);  // 3.81 steps: 4
    EXPECT_EQ(sent(), Messages(4, cc(0, 23, 1)));
    target->encoderChanged(0.532);  // 0.25 of a step: nothing, but the level moves on
    EXPECT_TRUE(sent().empty());
    scheduler.advance(0.2);
    target->encoderChanged(0.0);  // 67.6 steps from 0.532: 16 messages, the text shows all
    EXPECT_EQ(sent(), Messages(16, cc(0, 23, 127)));
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"+4", "-68"}));

    scheduler.advance(0.2);
    EXPECT_EQ(rings, std::vector<double>{0.5}) << "the turn within 0.25 s put off the recentre";
    scheduler.advance(0.1);
    EXPECT_EQ(rings, (std::vector<double>{0.5, 0.5}));
    target->encoderChanged(0.0);  // from the middle again: 64 steps down
    EXPECT_EQ(sent(), Messages(16, cc(0, 23, 127)));
    EXPECT_EQ(texts.back(), "-64");
    target->stop();
    scheduler.advance(1);
    EXPECT_EQ(rings.size(), 2u) << "stop cancels the pending recentre";
}

TEST_F(MIDITargetTest, PressesSendMomentaryOrToggledMessages) {
    struct Case {
        const char* name;
        MIDIPushKind push;
        bool toggles;
        Messages messages;
        std::vector<bool> lights;
    };
    const std::vector<Case> cases{
        {"note",
         MIDIPushKind::note,
         false,
         {noteOn(0, 39, 127), noteOff(0, 39), noteOn(0, 39, 127), noteOff(0, 39),
          noteOn(0, 39, 127), noteOff(0, 39)},
         {}},
        {"cc",
         MIDIPushKind::cc,
         false,
         {cc(0, 55, 127), cc(0, 55, 0), cc(0, 55, 127), cc(0, 55, 0), cc(0, 55, 127), cc(0, 55, 0)},
         {}},
        {"toggling note",
         MIDIPushKind::note,
         true,
         {noteOn(0, 39, 127), noteOff(0, 39), noteOn(0, 39, 127)},
         {true, false, true}},
        {"toggling cc",
         MIDIPushKind::cc,
         true,
         {cc(0, 55, 127), cc(0, 55, 0), cc(0, 55, 127)},
         {true, false, true}},
        {"nothing", MIDIPushKind::none, true, {}, {}},
    };
    for (const auto& c : cases) {
        lights.clear();
        auto target = make(mapping(MIDITurnMode::none, c.push, c.toggles));
        for (int i = 0; i < 3; ++i) {
            target->pushChanged(true);
            target->pushChanged(false);
        }
        target->encoderChanged(0.7);  // turn mode none
        EXPECT_EQ(sent(), c.messages) << c.name;
        EXPECT_EQ(lights, c.lights) << c.name;
        target->stop();
        sent();
    }
}

TEST_F(MIDITargetTest, StoppingReleasesANoteStillHeld) {
    auto held = make(mapping(MIDITurnMode::none, MIDIPushKind::note));
    held->pushChanged(true);
    held->stop();
    EXPECT_EQ(sent(), (Messages{noteOn(0, 39, 127), noteOff(0, 39)}));

    auto toggled = make(mapping(MIDITurnMode::none, MIDIPushKind::note, true));
    toggled->pushChanged(true);
    toggled->stop();
    EXPECT_EQ(sent(), (Messages{noteOn(0, 39, 127), noteOff(0, 39)}));

    auto released = make(mapping(MIDITurnMode::none, MIDIPushKind::note));
    released->pushChanged(true);
    released->pushChanged(false);
    released->stop();
    auto controlChange = make(mapping(MIDITurnMode::none, MIDIPushKind::cc));
    controlChange->pushChanged(true);
    controlChange->stop();
    EXPECT_EQ(sent(), (Messages{noteOn(0, 39, 127), noteOff(0, 39), cc(0, 55, 127)}))
        << "nothing more after a release, and a CC is not a note";
}

TEST_F(MIDITargetTest, TheOtherAppDrivesTheRingAndTheLight) {
    auto target = make(mapping(MIDITurnMode::absolute, MIDIPushKind::note, true));
    inject(cc(0, 23, 127));
    inject(cc(1, 23, 10));       // another channel
    inject(noteOn(0, 39, 100));  // light on
    inject(cc(0, 39, 0));        // a CC on the note's number does not count
    inject(noteOn(0, 39, 0));    // velocity 0: off
    inject(noteOn(0, 39, 90));
    inject(noteOff(0, 39, 100));  // a note off with velocity: off
    inject(noteOn(0, 40, 127));   // another number
    EXPECT_EQ(rings, std::vector<double>{1.0});
    EXPECT_EQ(texts, std::vector<std::optional<std::string>>{"127"});
    EXPECT_EQ(lights, (std::vector<bool>{true, false, true, false}));

    inject(noteOn(0, 39, 127));
    target->pushChanged(true);  // the next toggle flips from the state the other app set
    EXPECT_EQ(sent(), Messages{noteOff(0, 39)});

    target->stop();
    inject(noteOn(0, 39, 127));
    EXPECT_EQ(lights.back(), false) << "a stopped target hears nothing";
}

TEST_F(MIDITargetTest, InRelativeModeTheTurnNumberOnlyCountsAsAPressCC) {
    EncoderMapping m = mapping(MIDITurnMode::relative, MIDIPushKind::cc);
    m.midiPushNumber = 23;
    auto target = make(m);
    inject(cc(0, 23, 64));
    EXPECT_EQ(rings, std::vector<double>{0.5});
    EXPECT_EQ(lights, std::vector<bool>{true});
}

TEST_F(MIDITargetTest, WithoutAPortTheTargetSaysSoAndSendsNothing) {
    midi.failOperation("createVirtualSource", {"createVirtualSource", -1, "no"});
    auto target = make(mapping(MIDITurnMode::absolute, MIDIPushKind::cc, true));
    EXPECT_EQ(statuses, std::vector<std::optional<TargetStatus>>{
                            TargetStatus::error("Couldn't make the Veldrin MIDI port")});
    target->encoderChanged(0.5);
    target->pushChanged(true);
    EXPECT_TRUE(midi.sentFromVirtualSources().empty());
    EXPECT_EQ(texts, std::vector<std::optional<std::string>>{"64"});
    EXPECT_EQ(lights, std::vector<bool>{true});
}

TEST(MidiOutTargetFactoryTest, WheelsOfOBSScenesKeepTheOBSClientInUse) {
    ManualScheduler scheduler;
    FakeMidiSystem midi;
    InMemoryStore defaults;
    SequentialRandomSource random;
    VirtualMIDIPort port{midi, defaults, random};
    struct Nothing : TargetFactory {
        std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping&,
                                                  const AppConfig&) override {
            return nullptr;
        }
    } others;
    int retains = 0, releases = 0;
    MidiOutTargetFactory::OBSUse obs{[&] { ++retains; }, [&] { ++releases; }};
    MidiOutTargetFactory factory{port, scheduler, obs, others};
    const AppConfig config;

    EncoderMapping m = EncoderMapping::factoryDefault(0);
    m.kind = TargetKind::wheel;
    for (const auto source : {WheelSource::obsScenes, WheelSource::custom}) {
        m.wheelSource = source;
        auto target = factory.makeTarget(m, config);
        ASSERT_TRUE(target);
        target->start();
        EXPECT_EQ(retains, 1) << rawValue(source);
        target->encoderChanged(0.3);
        target->pushChanged(true);
        target->stop();
        EXPECT_EQ(releases, 1) << rawValue(source);
    }
    m.kind = TargetKind::midi;
    EXPECT_TRUE(std::dynamic_pointer_cast<MIDITarget>(factory.makeTarget(m, config)));
    m.kind = TargetKind::obs;
    EXPECT_FALSE(factory.makeTarget(m, config));
}

}  // namespace
}  // namespace veldrin::test::midi_target_tests
