// A DAW's session with the emulation, end to end: a controller's engine with DAW targets on
// one side, a scripted host on the emulation's fake MIDI endpoints on the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Support/FakeMidiSystem.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Targets/Mackie/DAWTarget.h"
#include "VeldrinCore/Targets/Mackie/DAWTargetFactory.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/Mackie/MackiePackets.h"

namespace veldrin::mackie_host_session_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The DAW: writes bytes to a unit's destination and reads what the unit's source sent.
struct Host {
    test::FakeMidiSystem& midi;
    MackieControl& mackie;
    test::ManualScheduler& scheduler;
    std::size_t seen = 0;

    void writes(const Bytes& bytes) {
        MackieWordWriter writer;
        midi.injectToVirtualDestination(mackie.port(0)->destination(), writer.words(bytes));
        scheduler.runDue();
    }
    std::vector<Bytes> reads() {
        std::vector<Bytes> out;
        const auto& all = midi.sentFromVirtualSources();
        for (; seen < all.size(); ++seen) {
            if (all[seen].destination == mackie.port(0)->source()) {
                out.push_back(mackiePackets::bytes(all[seen].words));
            }
        }
        return out;
    }
};

struct Session {
    Session() {
        AppConfig config;
        EncoderMapping volume = config.mapping(0);
        volume.kind = TargetKind::daw;
        volume.dawStrip = 1;
        volume.dawTurn = DAWTurn::volume;
        volume.dawPush = DAWPush::mute;
        config.setMapping(volume);
        EncoderMapping pan = config.mapping(1);
        pan.kind = TargetKind::daw;
        pan.dawStrip = 2;
        pan.dawTurn = DAWTurn::pan;
        pan.dawPush = DAWPush::none;
        config.setMapping(pan);

        auto recording = std::make_unique<test::RecordingDriver>(ControllerLayout::twister());
        driver = recording.get();
        EngineServices services{scheduler, scheduler, defaults,
                                secrets,   factory,   [] { return std::optional<std::string>(); }};
        services.mackie = &mackie;
        services.startingConfig = &config;
        engine = std::make_unique<ControlEngine>(std::move(recording), true, std::move(services));
        driver->showsMetersValue = true;
        driver->send(ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
        scheduler.advance(1.0);
        driver->clearCalls();
    }
    // The driver's calls that start with `prefix`, forgotten with the rest.
    std::vector<std::string> driverCalls(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& call : driver->takeCalls()) {
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        }
        return out;
    }

    test::ManualScheduler scheduler;
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    test::FakeMidiSystem midi;
    MackieControl mackie{{midi, scheduler, defaults}};
    test::RecordingTargetFactory others;
    DAWTargetFactory factory{mackie, scheduler, scheduler, others};
    test::RecordingDriver* driver = nullptr;
    std::unique_ptr<ControlEngine> engine;
    Host host{midi, mackie, scheduler};
};

TEST(MackieHostSession, HandshakeFaderAndVPotMovesAndMetersEndToEnd) {
    Session s;
    ASSERT_TRUE(s.mackie.isStarted());  // the DAW targets started the emulation
    ASSERT_TRUE(s.engine->layerFeedback().status(0));
    EXPECT_EQ(s.engine->layerFeedback().status(0)->text, DAWTarget::kWaiting);

    // Handshake: device query, host connection query with the challenge, the host's reply,
    // confirmation; the unit is online and the status line clears.
    s.host.writes({0xF0, 0x00, 0x00, 0x66, 0x14, 0x00, 0xF7});
    auto replies = s.host.reads();
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 18u);
    EXPECT_EQ(replies[0][5], 0x01);
    Bytes answer{0xF0, 0x00, 0x00, 0x66, 0x14, 0x02};
    answer.insert(answer.end(), replies[0].begin() + 6, replies[0].begin() + 17);
    answer.push_back(0xF7);
    s.host.writes(answer);
    EXPECT_EQ(s.host.reads(), (std::vector<Bytes>{{0xF0, 0x00, 0x00, 0x66, 0x14, 0x03, 'V', 'E',
                                                   'L', 'D', 'R', 'N', '0', 0xF7}}));
    EXPECT_TRUE(s.mackie.isOnline());
    EXPECT_EQ(s.engine->layerFeedback().status(0), std::nullopt);

    // The host names the strips and shows strip 2's pan.
    Bytes names{0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 0x00};
    for (const char c : std::string(" Kick   Snare "))
        names.push_back(static_cast<std::uint8_t>(c));
    names.push_back(0xF7);
    s.host.writes(names);
    Bytes values{0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, 56 + 7};
    for (const char c : std::string("  +35  ")) values.push_back(static_cast<std::uint8_t>(c));
    values.push_back(0xF7);
    s.host.writes(values);
    EXPECT_EQ(s.mackie.name(2), "Snare");
    EXPECT_EQ(s.engine->layerFeedback().valueText(1), "+35");
    s.driver->clearCalls();

    // A fader move: touch, pitch bend on the sent curve, release.
    s.driver->send(ControllerEvent::Turned{0, 64});
    const int bend = static_cast<int>(std::round(std::pow(64.0 / 127.0, 0.625) * 16383));
    EXPECT_EQ(s.host.reads(), (std::vector<Bytes>{{0x90, 0x68, 0x7F},
                                                  {0xE0, static_cast<std::uint8_t>(bend & 0x7F),
                                                   static_cast<std::uint8_t>(bend >> 7)},
                                                  {0x90, 0x68, 0x00}}));
    // The host's automation moves the fader later: the ring follows on the shown curve.
    s.scheduler.advance(1.0);
    s.driver->clearCalls();
    s.host.writes({0xE0, 0x7F, 0x7F});
    EXPECT_EQ(s.engine->layerFeedback().value(0), 127);

    // A V-Pot move from the pan the display shows (+35 is 99/128): 12 ticks clockwise.
    s.driver->send(ControllerEvent::Turned{1, 110});
    EXPECT_EQ(s.host.reads(), (std::vector<Bytes>{{0xB0, 0x11, 0x0C}}));

    // The mute press and the LED the host lights.
    s.driver->send(ControllerEvent::Pushed{0, true});
    s.driver->send(ControllerEvent::Pushed{0, false});
    s.scheduler.advance(1.0);
    EXPECT_EQ(s.host.reads(), (std::vector<Bytes>{{0x90, 0x10, 0x7F}, {0x90, 0x10, 0x00}}));
    s.host.writes({0x90, 0x10, 0x7F});
    EXPECT_EQ(s.engine->layerFeedback().indicator(0), true);

    // Meters: strip 1 full, then decaying on the emulation's timer until Logic sends again.
    s.driver->clearCalls();
    s.host.writes({0xD0, 0x0C});
    EXPECT_EQ(s.driverCalls("meter 0"), std::vector<std::string>{"meter 0 1 1"});
    s.scheduler.advance(0.05 * 18);
    const auto decayed = s.driverCalls("meter 0");
    ASSERT_EQ(decayed.size(), 18u);
    EXPECT_EQ(decayed.back(), "meter 0 0.5 0.5");
}

}  // namespace
}  // namespace veldrin::mackie_host_session_tests
