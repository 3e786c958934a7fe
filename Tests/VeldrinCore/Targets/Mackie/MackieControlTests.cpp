#include "VeldrinCore/Targets/Mackie/MackieControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeMidiSystem.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Mackie/MackiePackets.h"

namespace veldrin::mackie_control_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The emulation on a fake MIDI system, with a DAW that writes bytes to a unit's destination
// and reads what the unit's source sent.
struct ControlFixture {
    ControlFixture() = default;
    explicit ControlFixture(std::int64_t storedExtenders) {
        defaults.setInteger(MackieControl::kExtendersKey, storedExtenders);
    }
    MackieControl& control() {
        if (!made)
            made = std::make_unique<MackieControl>(
                MackieControl::Dependencies{midi, scheduler, defaults});
        return *made;
    }
    void dawWrites(int unit, const Bytes& bytes) {
        MackieWordWriter writer;
        const auto words = writer.words(bytes);
        midi.injectToVirtualDestination(control().port(unit)->destination(), words);
        scheduler.runDue();
    }
    // Everything the unit's source sent since the last call, as bytes.
    Bytes unitSent(int unit) {
        Bytes bytes;
        const MidiObjectRef source = control().port(unit)->source();
        const auto& all = midi.sentFromVirtualSources();
        for (std::size_t i = seen; i < all.size(); ++i) {
            if (all[i].destination != source) continue;
            const auto more = mackiePackets::bytes(all[i].words);
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
        seen = all.size();
        return bytes;
    }

    test::FakeMidiSystem midi;
    test::ManualScheduler scheduler;
    test::InMemoryStore defaults;
    std::unique_ptr<MackieControl> made;
    std::size_t seen = 0;
};

TEST(MackieControl, TheExtenderCountIsReadHeldAndWrittenOnlyWhenItChanges) {
    ControlFixture absent;
    EXPECT_EQ(*absent.control().extenderCount(), 0);
    EXPECT_FALSE(absent.midi.clientExists());
    EXPECT_EQ(absent.control().start(), std::nullopt);
    EXPECT_TRUE(absent.midi.clientExists());
    EXPECT_EQ(absent.control().portCount(), 1u);
    EXPECT_EQ(absent.control().trackCount(), 8);
    EXPECT_EQ(absent.defaults.boolValue(MackieControl::kUsedKey), true);

    ControlFixture seven(7);
    EXPECT_EQ(*seven.control().extenderCount(), 3);
    EXPECT_EQ(seven.defaults.integerValue(MackieControl::kExtendersKey), 7);  // not written back
    const int writes = seven.defaults.writeCount;
    seven.control().setExtenderCount(3);
    EXPECT_EQ(seven.defaults.writeCount, writes);
    seven.control().setExtenderCount(-1);
    EXPECT_EQ(*seven.control().extenderCount(), 0);
    EXPECT_EQ(seven.defaults.integerValue(MackieControl::kExtendersKey), 0);
    seven.control().setExtenderCount(9);
    EXPECT_EQ(*seven.control().extenderCount(), 3);
    EXPECT_EQ(seven.control().trackCount(), 32);
    EXPECT_EQ(seven.control().portCount(), 0u);  // not started: no ports
}

TEST(MackieControl, FewerExtendersRemoveTheLastPortsAndKeepTheOthersUntouched) {
    ControlFixture f(3);
    f.control().start();
    ASSERT_EQ(f.control().portCount(), 4u);
    const MackiePort* mcu = f.control().port(0);
    const MackiePort* xt1 = f.control().port(1);
    const MidiObjectRef xt3Source = f.control().port(3)->source();
    f.control().setExtenderCount(1);
    EXPECT_EQ(f.control().portCount(), 2u);
    EXPECT_EQ(f.control().port(0), mcu);
    EXPECT_EQ(f.control().port(1), xt1);
    // The removed endpoints are gone from the MIDI system.
    const Bytes note{0x90, 0x00, 0x7F};
    MackieWordWriter writer;
    f.midi.sendFromVirtualSource(xt3Source, writer.words(note));
    EXPECT_TRUE(f.midi.sentFromVirtualSources().empty());

    f.control().setExtenderCount(3);
    EXPECT_EQ(f.control().portCount(), 4u);
    EXPECT_EQ(f.control().port(0), mcu);
}

TEST(MackieControl, WithoutASequencerStartFailsCleanlyAndTheNextStartTriesAgain) {
    ControlFixture f;
    f.midi.failOperation("createClient", {"snd_seq_open", -2, "No such file or directory"});
    const auto error = f.control().start();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->operation, "snd_seq_open");
    EXPECT_FALSE(f.control().isStarted());
    EXPECT_EQ(f.control().startFailure(), error);
    EXPECT_EQ(f.control().portCount(), 0u);
    EXPECT_EQ(f.defaults.boolValue(MackieControl::kUsedKey), true);
    // Commands to a unit without a port go nowhere.
    f.control().mainSurface().press(MackieSurface::Button::mute, 0);
    f.control().start();
    EXPECT_EQ(f.midi.createClientCalls(), 2);
}

TEST(MackieControl, StartIfUsedStartsOnlyAfterAnEarlierStart) {
    ControlFixture f;
    EXPECT_EQ(f.control().startIfUsed(), std::nullopt);
    EXPECT_FALSE(f.control().isStarted());
    f.defaults.setBool(MackieControl::kUsedKey, true);
    f.control().startIfUsed();
    EXPECT_TRUE(f.control().isStarted());
}

TEST(MackieControl, EachUnitAnswersTheHandshakeForItsOwnModelOnItsOwnPort) {
    ControlFixture f(2);
    f.control().start();
    f.dawWrites(0, {0xF0, 0x00, 0x00, 0x66, 0x14, 0x00, 0xF7});
    const Bytes reply = f.unitSent(0);
    ASSERT_EQ(reply.size(), 18u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 13),
              (Bytes{0xF0, 0x00, 0x00, 0x66, 0x14, 0x01, 'V', 'E', 'L', 'D', 'R', 'N', '0'}));
    EXPECT_EQ(reply.back(), 0xF7);

    f.dawWrites(1, {0xF0, 0x00, 0x00, 0x66, 0x14, 0x00, 0xF7});
    EXPECT_TRUE(f.unitSent(1).empty());

    f.dawWrites(2, {0xF0, 0x00, 0x00, 0x66, 0x15, 0x13, 0x00, 0xF7});
    EXPECT_EQ(f.unitSent(2),
              (Bytes{0xF0, 0x00, 0x00, 0x66, 0x15, 0x14, 'V', '1', '.', '0', '2', 0xF7}));

    EXPECT_FALSE(f.control().isOnline());
    f.dawWrites(0, {0xF0, 0x00, 0x00, 0x66, 0x14, 0x02, 0x01, 0x02, 0xF7});
    EXPECT_TRUE(f.control().isOnline());
    f.dawWrites(1, {0xF0, 0x00, 0x00, 0x66, 0x15, 0x02, 0xF7});
    EXPECT_EQ(f.control().offlineExtenders(), std::vector<int>{2});
    f.dawWrites(0, {0xF0, 0x00, 0x00, 0x66, 0x14, 0x0F, 0xF7});
    EXPECT_FALSE(f.control().isOnline());
}

TEST(MackieControl, WhatArrivesIsParsedOnTheNextTurnOneDeliveryAtATime) {
    ControlFixture f;
    f.control().start();
    MackieWordWriter writer;
    const MidiObjectRef destination = f.control().port(0)->destination();
    f.midi.injectToVirtualDestination(destination, writer.words(Bytes{0x90, 0x08, 0x7F}));
    EXPECT_FALSE((*f.control().mainSurface().strips)[0].isSoloed);
    // Two deliveries before the loop turns, each parsed on its own, in order.
    f.midi.injectToVirtualDestination(destination, writer.words(Bytes{0xF0, 0x00, 0x00}));
    f.midi.injectToVirtualDestination(destination, writer.words(Bytes{0x66, 0x14, 0x02, 0xF7}));
    f.scheduler.runDue();
    EXPECT_TRUE((*f.control().mainSurface().strips)[0].isSoloed);
    EXPECT_TRUE(f.control().isOnline());  // the SysEx went on across them
}

TEST(MackieControl, AnObserverMayRemoveThePortWhoseMessageItHears) {
    ControlFixture f(1);
    f.control().start();
    const Connection removeExtender = f.control().surface(1).isOnline.changed.connect(
        [&](const bool&) { f.control().setExtenderCount(0); });
    const MidiObjectRef destination = f.control().port(1)->destination();
    MackieWordWriter writer;
    f.midi.injectToVirtualDestination(
        destination, writer.words(Bytes{0xF0, 0x00, 0x00, 0x66, 0x15, 0x02, 0xF7}));
    f.midi.injectToVirtualDestination(destination, writer.words(Bytes{0x90, 0x08, 0x7F}));
    f.scheduler.runDue();
    EXPECT_EQ(f.control().portCount(), 1u);
    EXPECT_TRUE(*f.control().surface(1).isOnline);
    EXPECT_FALSE((*f.control().surface(1).strips)[0].isSoloed);  // dropped with its port
}

TEST(MackieControl, TracksMapToUnitsAndStripsAndMetersReachTheirTracksSubscribers) {
    ControlFixture f(1);
    auto& control = f.control();
    EXPECT_EQ(&control.strip(0).surface, &control.surface(0));
    EXPECT_EQ(control.strip(0).strip, 0);
    EXPECT_EQ(&control.strip(40).surface, &control.surface(3));
    EXPECT_EQ(control.strip(40).strip, 7);
    EXPECT_EQ(control.strip(12).strip, 3);
    EXPECT_EQ(MackieControl::portName(0), "Veldrin MCU");
    EXPECT_EQ(MackieControl::portName(2), "Veldrin MCU XT 2");

    std::vector<double> nine;
    std::vector<double> one;
    Connection nineMeter = control.subscribeMeter(9, [&](double level) { nine.push_back(level); });
    Connection oneMeter = control.subscribeMeter(1, [&](double level) { one.push_back(level); });
    EXPECT_TRUE(control.isStarted());  // subscribing starts the emulation
    f.dawWrites(1, {0xD0, 0x06});
    EXPECT_EQ(nine, std::vector<double>{0.5});
    EXPECT_TRUE(one.empty());
    nineMeter.disconnect();
    nineMeter.disconnect();  // not connected any more: ignored
    f.scheduler.advance(0.05);
    EXPECT_EQ(nine.size(), 1u);

    f.dawWrites(0, {0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 0x00, 'K', 'i', 'c', 'k', 0xF7});
    EXPECT_EQ(control.name(1), "Kick");
}

TEST(MackiePort, LongSendsLeaveInPiecesOf200Bytes) {
    test::FakeMidiSystem midi;
    test::ManualScheduler scheduler;
    midi.createClient("Veldrin MCU", nullptr);
    MackieSurface surface(0, scheduler);
    auto port = MackiePort::make(midi, scheduler, "Veldrin MCU", surface);
    ASSERT_TRUE(port);
    Bytes sysEx{0xF0};
    sysEx.insert(sysEx.end(), 448, 0x41);
    sysEx.push_back(0xF7);  // 450 bytes: 200 + 200 + 50
    port->send(sysEx);
    ASSERT_EQ(midi.sentFromVirtualSources().size(), 3u);
    Bytes joined;
    for (const auto& sent : midi.sentFromVirtualSources()) {
        const auto bytes = mackiePackets::bytes(sent.words);
        joined.insert(joined.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(joined, sysEx);
}

}  // namespace
}  // namespace veldrin::mackie_control_tests
