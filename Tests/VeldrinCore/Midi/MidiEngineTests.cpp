#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::midi_engine_tests {
namespace {

using Kind = MIDIMessage::Kind;
using State = MIDIConnectionState;

auto named(std::string part) {
    return [part](const std::string& name) { return name.find(part) != std::string::npos; };
}

class MidiEngineTest : public ::testing::Test {
  protected:
    // Records every state change of a link.
    std::shared_ptr<std::vector<State>> follow(MIDIDeviceLink& link) {
        auto changes = std::make_shared<std::vector<State>>();
        link.onConnectionChange = [changes](const State& state) { changes->push_back(state); };
        return changes;
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
};

TEST_F(MidiEngineTest, DeviceIdentityIsTheUniqueIDElseTheNameHash) {
    EXPECT_EQ(nameHashIdentity(""), static_cast<std::int32_t>(0x811C9DC5u));
    EXPECT_EQ(nameHashIdentity("a"), -468965076);
    EXPECT_EQ(nameHashIdentity("Midi Fighter Twister"), -404404199);

    midi.addDevice("Twister", 1234);
    midi.addDevice("Midi Fighter Twister", std::nullopt);  // no readable unique ID
    midi.addVirtualSource("Virtual");
    midi.addVirtualDestination("Virtual");  // one device with the source of that name
    midi.addVirtualSource(std::nullopt);    // invisible
    EXPECT_EQ(engine.devices([](const std::string&) { return true; }),
              (std::vector<std::int32_t>{1234, -404404199, nameHashIdentity("Virtual")}));

    ASSERT_FALSE(engine.start());
    auto link = engine.link("virtual", named("Virtual"));
    EXPECT_EQ(link->state(), State::connected("Virtual", "Virtual"));
}

TEST_F(MidiEngineTest, StartFailureIsReportedByEveryLaterStartAndConnectsNothing) {
    midi.addDevice("Twister", 1);
    auto link = engine.link("Twister", named("Twister"));
    midi.failOperation("createInputPort",
                       {"snd_seq_create_simple_port", -12, "Cannot allocate memory"});

    const auto error = engine.start();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(),
              "snd_seq_create_simple_port failed (error -12: Cannot allocate memory)");
    // A failure the system has no words for reads as a plain sentence, not as its number.
    EXPECT_EQ(error->userText(),
              "MIDI could not be started, so MIDI controllers can't be used; the log says why.");
    EXPECT_EQ(engine.start(), error);
    EXPECT_EQ(midi.createClientCalls(), 1);  // no retry

    midi.notify();
    scheduler.runDue();
    EXPECT_EQ(link->state(), State::disconnected());
    EXPECT_TRUE(midi.connectedSources().empty());
}

TEST_F(MidiEngineTest, StartFailingAtTheClientNamesItsOperation) {
    midi.failOperation("createClient", {"snd_seq_open", -2, "No such file or directory",
                                        "This computer has no ALSA sequencer"});
    const auto error = engine.start();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "snd_seq_open failed (error -2: No such file or directory)");
    EXPECT_EQ(error->userText(), "This computer has no ALSA sequencer");
    EXPECT_FALSE(engine.isStarted());
}

TEST_F(MidiEngineTest, LinksMadeBeforeStartAreAssignedAtStartAndScansPostAlways) {
    const auto twister = midi.addDevice("Twister", 1);
    int posts = 0;
    Connection posted = engine.devicesChanged.connect([&] { ++posts; });
    auto link = engine.link("Twister", named("Twister"));
    auto changes = follow(*link);
    engine.rescanEndpoints();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(link->state(), State::disconnected());

    ASSERT_FALSE(engine.start());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(link->state(), State::connected("Twister", "Twister"));
    EXPECT_EQ(link->device(), 1);
    EXPECT_TRUE(midi.connectedSources().contains(midi.sourceOf(twister)));

    engine.rescanEndpoints();  // nothing changed: a post, no callback
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(changes->size(), 1u);
    EXPECT_FALSE(engine.start());
    EXPECT_EQ(midi.createClientCalls(), 1);
}

TEST_F(MidiEngineTest, OnlySetupNotificationsScan) {
    ASSERT_FALSE(engine.start());
    int posts = 0;
    Connection posted = engine.devicesChanged.connect([&] { ++posts; });
    for (int id = 1; id <= 7; ++id) midi.notify(static_cast<MidiNotification>(id));
    EXPECT_EQ(posts, 0);  // scans run on the main loop, not inside the notification
    scheduler.runDue();
    EXPECT_EQ(posts, 3);
}

TEST_F(MidiEngineTest, TwoUnitsWithoutPreferencesFollowSourceOrder) {
    const auto first = midi.addDevice("Twister", 1);
    const auto second = midi.addDevice("Twister", 2);
    ASSERT_FALSE(engine.start());
    auto a = engine.link("Twister", named("Twister"));
    auto b = engine.link("Twister 2", named("Twister"));
    EXPECT_EQ(a->device(), 1);
    EXPECT_EQ(b->device(), 2);

    auto bChanges = follow(*b);
    midi.unplug(first);
    midi.notify(MidiNotification::objectRemoved);
    scheduler.runDue();
    EXPECT_EQ(a->device(), 2);
    EXPECT_EQ(b->device(), std::nullopt);
    EXPECT_EQ(*bChanges, std::vector<State>{State::disconnected()});
    (void)second;
}

TEST_F(MidiEngineTest, PreferredDevicesStayWithTheirLinks) {
    const auto first = midi.addDevice("Twister", 1);
    midi.addDevice("Twister", 2);
    ASSERT_FALSE(engine.start());
    auto a = engine.link("Twister", named("Twister"));
    auto b = engine.link("Twister 2", named("Twister"));
    a->preferredDevice = 1;
    b->preferredDevice = 2;

    midi.unplug(first);
    engine.rescanEndpoints();
    EXPECT_EQ(a->state(), State::disconnected());
    EXPECT_EQ(b->device(), 2);

    midi.plug(first);
    engine.rescanEndpoints();
    EXPECT_EQ(a->device(), 1);
    EXPECT_EQ(b->device(), 2);

    // A preference beats source order; one already claimed by an earlier link is ignored.
    a->preferredDevice = 2;
    b->preferredDevice = 2;
    engine.rescanEndpoints();
    EXPECT_EQ(a->device(), 2);
    EXPECT_EQ(b->device(), 1);
}

TEST_F(MidiEngineTest, DestinationOnlyDeviceIsAssigned) {
    const auto lights = midi.addDevice("Lights", 7, /*hasSource=*/false, /*hasDestination=*/true);
    ASSERT_FALSE(engine.start());
    auto link = engine.link("Lights", named("Lights"));
    EXPECT_EQ(link->state(), State::connected(std::nullopt, "Lights"));
    link->sendNoteOn(0, 1, 2);
    ASSERT_EQ(midi.sent().size(), 1u);
    EXPECT_EQ(midi.sent()[0].destination, midi.destinationOf(lights));
}

TEST_F(MidiEngineTest, SourceThatCannotConnectGivesNoInputName) {
    const auto pads = midi.addDevice("Pads", 3);
    midi.failConnecting(midi.sourceOf(pads));
    ASSERT_FALSE(engine.start());
    EXPECT_EQ(engine.link("Pads", named("Pads"))->state(), State::connected(std::nullopt, "Pads"));
}

TEST_F(MidiEngineTest, MessagesReachTheLinkOfTheirSourceAcrossRenumbering) {
    const auto twister = midi.addDevice("Twister", 1);
    const auto keys = midi.addDevice("Keys", 2);
    ASSERT_FALSE(engine.start());
    auto twisterLink = engine.link("Twister", named("Twister"));
    auto keysLink = engine.link("Keys", named("Keys"));
    std::vector<std::string> heard;
    twisterLink->onMessage = [&](const MIDIMessage&) { heard.push_back("twister"); };
    keysLink->onMessage = [&](const MIDIMessage&) { heard.push_back("keys"); };
    std::vector<std::string> tapped;
    engine.tap = [&](const MIDIDeviceLink& link, const MIDIMessage& message) {
        tapped.push_back(link.label() + ":" + std::to_string(message.value));
    };

    // Removing the first link moves the second one to position 0.
    engine.removeLink(*twisterLink);
    midi.inject(midi.sourceOf(keys), {Kind::noteOn, 0, 60, 0});
    midi.inject(midi.sourceOf(twister), {Kind::controlChange, 0, 1, 2});
    EXPECT_EQ(heard, std::vector<std::string>{"keys"});
    EXPECT_EQ(tapped, std::vector<std::string>{"Keys:0"});

    engine.removeLink(*twisterLink);  // unknown now: no scan
    int posts = 0;
    Connection posted = engine.devicesChanged.connect([&] { ++posts; });
    engine.removeLink(*twisterLink);
    EXPECT_EQ(posts, 0);
}

TEST_F(MidiEngineTest, NoteOnWithVelocityZeroArrivesAsNoteOff) {
    const auto keys = midi.addDevice("Keys", 2);
    ASSERT_FALSE(engine.start());
    auto link = engine.link("Keys", named("Keys"));
    std::vector<MIDIMessage> messages;
    link->onMessage = [&](const MIDIMessage& message) { messages.push_back(message); };
    const std::uint32_t words[] = {noteOnWord(2, 60, 0), 0x20E20040 /* pitch bend */,
                                   0x20C20500 /* program 5 */};
    midi.injectWords(midi.sourceOf(keys), words);
    EXPECT_EQ(messages, (std::vector<MIDIMessage>{{Kind::noteOff, 2, 60, 0},
                                                  {Kind::programChange, 2, 5, 0}}));
}

TEST_F(MidiEngineTest, SysExIsGatheredPerLinkAndOverlongMessagesAreDropped) {
    const auto twister = midi.addDevice("Twister", 1);
    ASSERT_FALSE(engine.start());
    auto link = engine.link("Twister", named("Twister"));
    std::vector<std::vector<std::uint8_t>> received;
    link->onSysEx = [&](std::span<const std::uint8_t> body) {
        received.emplace_back(body.begin(), body.end());
    };
    const auto source = midi.sourceOf(twister);

    std::vector<std::uint8_t> body(13, 0x11);
    midi.injectSysEx(source, body);
    midi.injectSysEx(source, std::vector<std::uint8_t>{0x00, 0x01, 0x79, 0x02, 0x00});
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], body);
    EXPECT_EQ(received[1], (std::vector<std::uint8_t>{0x00, 0x01, 0x79, 0x02, 0x00}));

    // A start in the middle of a message discards what was gathered.
    const auto first = sysExPackets(std::vector<std::uint8_t>(13, 0x22));
    midi.injectWords(source, std::span(first).first(2));
    midi.injectSysEx(source, std::vector<std::uint8_t>(7, 0x33));
    EXPECT_EQ(received.back(), std::vector<std::uint8_t>(7, 0x33));

    // Past the bound the whole message goes, not just its head; the next one comes whole.
    received.clear();
    midi.injectSysEx(source, std::vector<std::uint8_t>(MIDIDeviceLink::kMaxSysExBytes + 10, 0x44));
    EXPECT_TRUE(received.empty());
    midi.injectSysEx(source, std::vector<std::uint8_t>(MIDIDeviceLink::kMaxSysExBytes, 0x55));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].size(), MIDIDeviceLink::kMaxSysExBytes);
}

TEST_F(MidiEngineTest, SendsNeedADestination) {
    const auto twister = midi.addDevice("Twister", 1);
    auto link = engine.link("Twister", named("Twister"));
    link->sendControlChange(0, 1, 2);  // not started: no output port, no destination
    EXPECT_TRUE(midi.sent().empty());

    ASSERT_FALSE(engine.start());
    link->sendControlChange(17, 3, 0x41);
    link->sendSysEx(std::vector<std::uint8_t>{0x00, 0x01, 0x79, 0x02, 0x00});
    ASSERT_EQ(midi.sent().size(), 2u);
    EXPECT_EQ(midi.sent()[0].destination, midi.destinationOf(twister));
    EXPECT_EQ(midi.sent()[0].words, std::vector<std::uint32_t>{0x20B10341});
    EXPECT_EQ(midi.sent()[1].words, (std::vector<std::uint32_t>{0x30050001, 0x79020000}));
}

TEST_F(MidiEngineTest, LinkStateCallsBackOnlyOnChange) {
    auto link = engine.link("Twister", named("Twister"));
    auto changes = follow(*link);
    link->setState(State::disconnected());
    link->setState(State::connected("In", std::nullopt));
    link->setState(State::connected("In", std::nullopt));
    link->setState(State::connected("In", "Out"));
    EXPECT_EQ(*changes, (std::vector<State>{State::connected("In", std::nullopt),
                                            State::connected("In", "Out")}));
}

TEST_F(MidiEngineTest, LinksOutliveTheirEngineSafely) {
    std::shared_ptr<MIDIDeviceLink> link;
    {
        FakeMidiSystem system;
        system.addDevice("Twister", 1);
        MidiEngine shortLived(system, scheduler, scheduler, files);
        ASSERT_FALSE(shortLived.start());
        link = shortLived.link("Twister", named("Twister"));
        system.notify();
    }
    scheduler.runDue();  // the queued scan died with its engine
    link->sendControlChange(0, 1, 2);
    link->receive(MIDIMessage{Kind::controlChange, 0, 1, 2});
    EXPECT_TRUE(link->state().isConnected());
}

}  // namespace
}  // namespace veldrin::test::midi_engine_tests
