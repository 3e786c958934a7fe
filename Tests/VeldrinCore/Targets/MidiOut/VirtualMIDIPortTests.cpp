#include <gtest/gtest.h>

#include <vector>

#include "Support/FakeMidiSystem.h"
#include "Support/InMemoryStore.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"
#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"

namespace veldrin::test::virtual_midi_port_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint32_t>;

// SysEx7 packet words (type 3, group 0) of one chunk: status, count and up to six bytes.
Words chunk(std::uint8_t status, const Bytes& bytes) {
    std::array<std::uint8_t, 6> b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    const auto first = 0x30000000u | (std::uint32_t{status} << 20) |
                       (static_cast<std::uint32_t>(bytes.size()) << 16) |
                       (std::uint32_t{b[0]} << 8) | b[1];
    const auto second = (std::uint32_t{b[2]} << 24) | (std::uint32_t{b[3]} << 16) |
                        (std::uint32_t{b[4]} << 8) | b[5];
    return {first, second};
}

Bytes counting(std::size_t count, std::uint8_t from = 0) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((from + i) & 0x7F);
    return bytes;
}

class VirtualMIDIPortTest : public ::testing::Test {
  protected:
    void inject(const Words& words) { midi.injectToVirtualDestination(port.destination(), words); }
    // Sends `body` in chunks of six: start, continue…, end.
    void injectSysEx(const Bytes& body) {
        for (std::size_t at = 0; at < body.size(); at += 6) {
            const std::size_t n = std::min<std::size_t>(6, body.size() - at);
            const std::uint8_t status = at == 0 ? 1 : at + n == body.size() ? 3 : 2;
            inject(chunk(status, Bytes(body.begin() + static_cast<long>(at),
                                       body.begin() + static_cast<long>(at + n))));
        }
    }

    FakeMidiSystem midi;
    InMemoryStore defaults;
    SequentialRandomSource random;
    VirtualMIDIPort port{midi, defaults, random};
};

TEST_F(VirtualMIDIPortTest, EndpointIdsAreDrawnOnceInRangeAndKeptForTheNextLaunch) {
    port.start();
    ASSERT_TRUE(port.isReady());
    const auto source = port.sourceID(), destination = port.destinationID();
    ASSERT_TRUE(source && destination);
    for (const auto id : {*source, *destination}) {
        EXPECT_GE(id, VirtualMIDIPort::kFirstID);
        EXPECT_LE(id, VirtualMIDIPort::kLastID);
    }
    EXPECT_NE(*source, *destination);
    EXPECT_EQ(defaults.integerValue("VeldrinCore.virtualMIDI.sourceID"), *source);
    EXPECT_EQ(defaults.integerValue("VeldrinCore.virtualMIDI.destinationID"), *destination);

    FakeMidiSystem nextMidi;
    VirtualMIDIPort nextLaunch{nextMidi, defaults, random};
    nextLaunch.start();
    EXPECT_EQ(nextLaunch.sourceID(), source);
    EXPECT_EQ(nextLaunch.destinationID(), destination);
}

TEST_F(VirtualMIDIPortTest, EachSendPublishesOneChannelVoiceWord) {
    struct Case {
        const char* name;
        std::function<void(VirtualMIDIPort&)> send;
        std::uint32_t word;
    };
    const std::vector<Case> cases{
        {"control change", [](auto& p) { p.sendControlChange(0, 7, 100); }, 0x20B00764},
        {"note off is 0x80 with velocity 0", [](auto& p) { p.sendNote(15, 60, false); },
         0x208F3C00},
        {"note on has velocity 127", [](auto& p) { p.sendNote(2, 60, true); }, 0x20923C7F},
        {"channel keeps 4 bits, data 7", [](auto& p) { p.sendControlChange(0x13, 0x87, 0xFF); },
         0x20B3077F},
    };
    for (const auto& c : cases) {
        FakeMidiSystem system;
        VirtualMIDIPort fresh{system, defaults, random};
        c.send(fresh);  // no start first: the send makes the endpoints
        ASSERT_EQ(system.sentFromVirtualSources().size(), 1u) << c.name;
        EXPECT_EQ(system.sentFromVirtualSources()[0].destination, fresh.source()) << c.name;
        EXPECT_EQ(system.sentFromVirtualSources()[0].words, Words{c.word}) << c.name;
    }
}

TEST_F(VirtualMIDIPortTest, AFailedEndpointLeavesThePortUnusableWithoutRetrying) {
    midi.failOperation("createVirtualSource", {"createVirtualSource", -1, "no"});
    port.start();
    EXPECT_FALSE(port.isReady());
    port.sendControlChange(0, 1, 2);
    port.start();
    EXPECT_FALSE(port.isReady());
    EXPECT_EQ(midi.createClientCalls(), 1);
    EXPECT_TRUE(midi.sentFromVirtualSources().empty());
    EXPECT_FALSE(defaults.contains("VeldrinCore.virtualMIDI.sourceID"));
}

TEST_F(VirtualMIDIPortTest, ObserversHearControlChangesAndNotesOnly) {
    port.start();
    std::vector<MIDIMessage> heard, other;
    Connection staying = port.observe([&](const MIDIMessage& m) { heard.push_back(m); });
    Connection leaving = port.observe([&](const MIDIMessage& m) { other.push_back(m); });
    leaving.disconnect();

    inject({0x20953C00,    // note on, velocity 0: a note off
            0x20C50300,    // program change: not handed on
            0x20E50000,    // pitch bend: not handed on
            0x10F80000,    // a system message: skipped
            0x20B1147F});  // control change
    using Kind = MIDIMessage::Kind;
    EXPECT_EQ(heard, (std::vector<MIDIMessage>{{Kind::noteOff, 5, 60, 0},
                                               {Kind::controlChange, 1, 20, 127}}));
    EXPECT_TRUE(other.empty());
}

TEST_F(VirtualMIDIPortTest, SysExChunksAreJoinedIntoWholeMessages) {
    port.start();
    std::vector<Bytes> delivered;
    port.onSysEx = [&](const Bytes& bytes) { delivered.push_back(bytes); };

    injectSysEx(counting(14));  // start 6, continue 6, end 2
    inject(chunk(0, {1, 2, 3, 4}));
    inject(chunk(1, {9, 9, 9}));  // never finished: the next start discards it
    injectSysEx(counting(7, 40));
    Words cut = chunk(0, {5});
    cut.pop_back();  // a chunk missing its second word at the packet's end is skipped
    inject(cut);
    EXPECT_EQ(delivered, (std::vector<Bytes>{counting(14), {1, 2, 3, 4}, counting(7, 40)}));
}

TEST_F(VirtualMIDIPortTest, AMessageOverTheBoundIsDroppedWholeUntilTheNextStart) {
    port.start();
    std::vector<Bytes> delivered;
    port.onSysEx = [&](const Bytes& bytes) { delivered.push_back(bytes); };

    injectSysEx(counting(VirtualMIDIPort::kMaxSysExBytes));
    injectSysEx(counting(VirtualMIDIPort::kMaxSysExBytes + 20));  // its tail is not delivered
    inject(chunk(0, {7, 8}));
    EXPECT_EQ(delivered, (std::vector<Bytes>{counting(VirtualMIDIPort::kMaxSysExBytes), {7, 8}}));
}

}  // namespace
}  // namespace veldrin::test::virtual_midi_port_tests
