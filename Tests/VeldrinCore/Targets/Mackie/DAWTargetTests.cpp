#include "VeldrinCore/Targets/Mackie/DAWTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Support/FakeMidiSystem.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Mackie/DAWTargetFactory.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/Mackie/MackiePackets.h"

namespace veldrin::daw_target_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

// A DAW target on an emulation with one extender on a fake MIDI system. The DAW side is
// played by handing bytes to the units; what the target reports is recorded as text:
// "level 0.5000", "on true", "status Waiting…", "status -", "text +35", "text -".
struct DAWFixture {
    struct OneExtender : test::InMemoryStore {
        OneExtender() { setInteger(MackieControl::kExtendersKey, 1); }
    };

    DAWTarget& make(std::int64_t track, DAWTurn turn, DAWPush push = DAWPush::none) {
        EncoderMapping mapping;
        mapping.kind = TargetKind::daw;
        mapping.dawStrip = track;
        mapping.dawTurn = turn;
        mapping.dawPush = push;
        target = std::make_shared<DAWTarget>(mapping, mackie, scheduler, scheduler);
        target->onExternalChange = [this](double level) {
            calls.push_back("level " + number(level));
        };
        target->onIndicatorChange = [this](bool on) {
            calls.push_back(on ? "on true" : "on false");
        };
        target->onStatusChange = [this](std::optional<TargetStatus> status) {
            calls.push_back("status " + (status ? status->text : "-"));
        };
        target->onValueText = [this](std::optional<std::string> text) {
            calls.push_back("text " + text.value_or("-"));
        };
        target->start();
        scheduler.runDue();
        return *target;
    }
    // The DAW writes to a unit; the target's update runs on the next turn.
    void daw(int unit, const Bytes& message) {
        if (message.size() > 0 && message[0] == 0xF0) {
            mackie.surface(unit).receivedSysEx(std::span(message).subspan(1, message.size() - 2));
        } else {
            mackie.surface(unit).received(message);
        }
        scheduler.runDue();
    }
    void online(int unit) {
        daw(unit, {0xF0, 0x00, 0x00, 0x66, unit == 0 ? std::uint8_t{0x14} : std::uint8_t{0x15},
                   0x02, 0xF7});
    }
    // Display line 1 (values) of the main unit, from strip `strip` on.
    void valueText(int strip, const std::string& text) {
        Bytes body{0xF0, 0x00, 0x00, 0x66, 0x14, 0x12, static_cast<std::uint8_t>(56 + 7 * strip)};
        std::string cell = text;
        cell.resize(7, ' ');
        body.insert(body.end(), cell.begin(), cell.end());
        body.push_back(0xF7);
        daw(0, body);
    }
    Calls takeCalls() { return std::exchange(calls, {}); }
    // What the unit sent since the last call, one entry per send.
    std::vector<Bytes> sent(int unit) {
        std::vector<Bytes> out;
        const auto& all = midi.sentFromVirtualSources();
        const MidiObjectRef source = mackie.port(unit)->source();
        for (std::size_t i = seen[unit]; i < all.size(); ++i) {
            if (all[i].destination == source) out.push_back(mackiePackets::bytes(all[i].words));
        }
        seen[unit] = all.size();
        return out;
    }
    void forgetSent() {
        for (int unit = 0; unit < 2; ++unit) sent(unit);
    }

    test::FakeMidiSystem midi;
    test::ManualScheduler scheduler;
    OneExtender defaults;
    MackieControl mackie{{midi, scheduler, defaults}};
    std::shared_ptr<DAWTarget> target;
    Calls calls;
    std::map<int, std::size_t> seen;
};

TEST(DAWTarget, TheStatusAsksForThePortsUntilTheUnitIsOnlineAndReportsOnlyChanges) {
    DAWFixture f;
    f.make(12, DAWTurn::none);
    EXPECT_TRUE(f.mackie.isStarted());
    EXPECT_EQ(
        f.takeCalls(),
        Calls{"status Waiting for the DAW (set up Veldrin MCU as a Mackie Control surface in it)"});
    f.online(0);  // the main unit: not this target's
    EXPECT_TRUE(f.takeCalls().empty());
    f.online(1);
    EXPECT_EQ(f.takeCalls(), Calls{"status -"});
    f.daw(1, {0xF0, 0x00, 0x00, 0x66, 0x15, 0x0F, 0xF7});
    f.online(1);
    EXPECT_EQ(
        f.takeCalls(),
        (Calls{"status Waiting for the DAW (set up Veldrin MCU as a Mackie Control surface in it)",
               "status -"}));
}

TEST(DAWTarget, AVolumeTurnSendsTheInverseCurveAndItsEchoIsIgnoredFor035Seconds) {
    DAWFixture f;
    f.make(1, DAWTurn::volume);
    EXPECT_EQ(
        f.takeCalls(),
        (Calls{"status Waiting for the DAW (set up Veldrin MCU as a Mackie Control surface in it)",
               "level 0.0000"}));
    f.forgetSent();
    f.target->encoderChanged(0.5);
    // 0.5^0.625 ≈ 0.6484: pitch bend 10,623 = 0x52 << 7 | 0x7F.
    EXPECT_EQ(f.sent(0),
              (std::vector<Bytes>{{0x90, 0x68, 0x7F}, {0xE0, 0x7F, 0x52}, {0x90, 0x68, 0x00}}));
    f.scheduler.advance(0.2);
    f.daw(0, {0xE0, 0x7F, 0x52});  // the echo
    f.daw(0, {0xD1, 0x05});        // a meter change within the window
    EXPECT_TRUE(f.takeCalls().empty());
    f.scheduler.advance(0.2);
    f.daw(0, {0xD1, 0x06});
    EXPECT_EQ(f.takeCalls(), Calls{"level 0.5000"});
    EXPECT_NEAR(std::pow(10623.0 / 16383.0, 1.6), 0.5, 1e-4);

    struct Case {
        const char* name;
        Bytes pitchBend;
        const char* level;
    };
    for (const Case& c : {Case{"top", {0xE0, 0x7F, 0x7F}, "level 1.0000"},
                          Case{"bottom", {0xE0, 0x00, 0x00}, "level 0.0000"}}) {
        SCOPED_TRACE(c.name);
        f.daw(0, c.pitchBend);
        EXPECT_EQ(f.takeCalls(), Calls{c.level});
    }
}

TEST(DAWTarget, PanValuesFromTheValueText) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    for (const Case& c :
         {Case{"+35", 35}, Case{"  +35 ", 35}, Case{"\t-12", -12}, Case{"C", 0}, Case{"<C>", 0},
          Case{"-64", -64}, Case{"64", 64}, Case{"+65", {}}, Case{"-65", {}}, Case{"Vocals", {}},
          Case{"", {}}, Case{"+", {}}, Case{"3dB", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DAWTarget::pan(c.text), c.value);
    }
}

TEST(DAWTarget, APanControlFollowsTheValueTextWhilePanningElseTheRing) {
    DAWFixture f;
    f.make(2, DAWTurn::pan);
    f.daw(0, {0xB0, 0x31, 0x16});  // ring at position 6
    f.takeCalls();
    struct Step {
        const char* name;
        std::function<void()> daw;
        Calls expected;
    };
    const std::vector<Step> steps{
        {"no assignment yet: +35",
         [&] { f.valueText(1, " +35"); },
         {"status -", "level 0.7734", "text +35"}},
        {"centre", [&] { f.valueText(1, "  <C>"); }, {"level 0.5000", "text <C>"}},
        {"hard left", [&] { f.valueText(1, "-64"); }, {"level 0.0000", "text -64"}},
        {"out of range falls back to the ring",
         [&] { f.valueText(1, "+65"); },
         {"level 0.5000", "text +65"}},
        {"pan assignment, a word: the ring",
         [&] {
             f.daw(0, {0x90, 0x2A, 0x7F});
             f.valueText(1, "Off");
         },
         {"text Off"}},
        {"EQ assignment: the ring even for a number",
         [&] {
             f.daw(0, {0x90, 0x2C, 0x7F});
             f.valueText(1, "+20");
             f.daw(0, {0xB0, 0x31, 0x1B});
         },
         {"text +20", "level 1.0000"}},
        {"an empty cell clears the text", [&] { f.valueText(1, ""); }, {"text -"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.daw();
        EXPECT_EQ(f.takeCalls(), step.expected);
    }
}

TEST(DAWTarget, APanTurnSendsTicksFromTheKnownPositionAndNothingBeforeItIsKnown) {
    DAWFixture f;
    f.make(1, DAWTurn::pan);
    f.forgetSent();
    f.target->encoderChanged(0.7);  // the V-Pot's position is not known yet
    EXPECT_TRUE(f.sent(0).empty());

    f.valueText(0, "C");
    f.target->encoderChanged(0.6);  // 0.1 × 128 = 12.8: 13 ticks clockwise
    EXPECT_EQ(f.sent(0), (std::vector<Bytes>{{0xB0, 0x10, 0x0D}}));
    f.target->encoderChanged(0.603);  // under half a tick from 0.5 + 13/128
    EXPECT_TRUE(f.sent(0).empty());
    f.target->encoderChanged(0.58);  // −2.76 ticks: 3 counter-clockwise
    EXPECT_EQ(f.sent(0), (std::vector<Bytes>{{0xB0, 0x10, 0x43}}));

    f.scheduler.advance(1);
    f.valueText(0, "-64");
    f.takeCalls();
    f.target->encoderChanged(1.0);  // 128 ticks asked: one message of 63
    EXPECT_EQ(f.sent(0), (std::vector<Bytes>{{0xB0, 0x10, 0x3F}}));
    f.target->encoderChanged(0.99);  // from 1.0: one tick back
    EXPECT_EQ(f.sent(0), (std::vector<Bytes>{{0xB0, 0x10, 0x41}}));
}

TEST(DAWTarget, WhileTheDAWListsPluginsPanTurnsSendNothing) {
    DAWFixture f;
    f.make(1, DAWTurn::pan);
    f.daw(0, {0x90, 0x2B, 0x7F});  // plug-in assignment
    f.daw(0, {0xB0, 75, 0x10});    // "P"
    f.daw(0, {0xB0, 74, 0x03});    // "C", no dot
    f.forgetSent();
    f.target->encoderChanged(0.2);
    f.target->encoderChanged(0.9);
    EXPECT_TRUE(f.sent(0).empty());
    f.daw(0, {0xB0, 74, 0x43});  // editing a plug-in now: turns go from the last position
    f.target->encoderChanged(0.95);
    EXPECT_EQ(f.sent(0), (std::vector<Bytes>{{0xB0, 0x10, 0x06}}));
}

TEST(DAWTarget, StripPressesGoToTheOwnUnitAndEveryOtherPressToTheMainUnit) {
    struct Case {
        DAWPush push;
        int unit;
        std::uint8_t note;
    };
    const std::vector<Case> cases{
        {DAWPush::mute, 1, 16 + 3},      {DAWPush::solo, 1, 8 + 3},
        {DAWPush::recordArm, 1, 0 + 3},  {DAWPush::select, 1, 24 + 3},
        {DAWPush::vpotPress, 1, 32 + 3}, {DAWPush::previousBank, 0, 46},
        {DAWPush::nextBank, 0, 47},      {DAWPush::previousTrack, 0, 48},
        {DAWPush::nextTrack, 0, 49},     {DAWPush::panMode, 0, 42},
        {DAWPush::pluginMode, 0, 43},    {DAWPush::eqMode, 0, 44},
        {DAWPush::sendsMode, 0, 41},     {DAWPush::instrumentMode, 0, 45},
        {DAWPush::trackMode, 0, 40},     {DAWPush::flip, 0, 50},
        {DAWPush::cursorUp, 0, 96},      {DAWPush::cursorDown, 0, 97},
        {DAWPush::cursorLeft, 0, 98},    {DAWPush::cursorRight, 0, 99},
        {DAWPush::nameValue, 0, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.push)));
        DAWFixture f;
        f.make(12, DAWTurn::none, c.push);
        f.forgetSent();
        f.target->pushChanged(true);
        f.target->pushChanged(false);
        EXPECT_EQ(f.sent(c.unit), (std::vector<Bytes>{{0x90, c.note, 0x7F}, {0x90, c.note, 0x00}}));
        EXPECT_TRUE(f.sent(1 - c.unit).empty());
    }
    DAWFixture none;
    none.make(1, DAWTurn::none, DAWPush::none);
    none.forgetSent();
    none.target->pushChanged(true);
    EXPECT_TRUE(none.sent(0).empty());
}

TEST(DAWTarget, TheLedFollowsTheButtonsLedOnTheStripOrTheMainUnit) {
    struct Case {
        DAWPush push;
        Bytes on;
        Bytes off;
    };
    const std::vector<Case> cases{
        {DAWPush::mute, {0x90, 0x11, 0x7F}, {0x90, 0x11, 0x00}},
        {DAWPush::solo, {0x90, 0x09, 0x01}, {0x90, 0x09, 0x00}},
        {DAWPush::recordArm, {0x90, 0x01, 0x7F}, {0x90, 0x01, 0x00}},
        {DAWPush::select, {0x90, 0x19, 0x7F}, {0x90, 0x19, 0x00}},
        {DAWPush::eqMode, {0x90, 0x2C, 0x7F}, {0x90, 0x2A, 0x7F}},
        {DAWPush::flip, {0x90, 0x32, 0x7F}, {0x90, 0x32, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.push)));
        DAWFixture f;
        f.make(2, DAWTurn::none, c.push);
        EXPECT_EQ(
            f.takeCalls(),
            (Calls{
                "status Waiting for the DAW (set up Veldrin MCU as a Mackie Control surface in it)",
                "on false"}));
        f.daw(0, c.on);
        EXPECT_EQ(f.takeCalls(), Calls{"on true"});
        f.daw(0, c.on);
        EXPECT_TRUE(f.takeCalls().empty());
        f.daw(0, c.off);
        EXPECT_EQ(f.takeCalls(), Calls{"on false"});
    }
}

TEST(DAWTarget, RecallPressesUnlessTheLedIsKnownToMatch) {
    DAWFixture f;
    f.make(12, DAWTurn::volume, DAWPush::mute);
    f.forgetSent();
    f.target->recall(std::nullopt, true);  // LED known off: one press toggles it
    EXPECT_EQ(f.sent(1), (std::vector<Bytes>{{0x90, 0x13, 0x7F}, {0x90, 0x13, 0x00}}));
    f.daw(1, {0x90, 0x13, 0x7F});
    f.target->recall(std::nullopt, true);
    EXPECT_TRUE(f.sent(1).empty());
    f.target->recall(1.0, std::nullopt);  // a volume is set like a turn
    EXPECT_EQ(f.sent(1),
              (std::vector<Bytes>{{0x90, 0x6B, 0x7F}, {0xE3, 0x7F, 0x7F}, {0x90, 0x6B, 0x00}}));

    // Before Logic has lit or darkened the LED, the recalled state is pressed for once.
    DAWFixture unknown;
    EncoderMapping mapping;
    mapping.kind = TargetKind::daw;
    mapping.dawPush = DAWPush::mute;
    DAWTarget before(mapping, unknown.mackie, unknown.scheduler, unknown.scheduler);
    unknown.mackie.start();
    unknown.forgetSent();
    before.recall(std::nullopt, true);
    EXPECT_EQ(unknown.sent(0), (std::vector<Bytes>{{0x90, 0x10, 0x7F}, {0x90, 0x10, 0x00}}));
}

TEST(DAWTarget, StopEndsTheSubscriptionAndTheFactoryBuildsOnlyDAWTargets) {
    DAWFixture f;
    f.make(1, DAWTurn::volume);
    f.takeCalls();
    f.target->stop();
    f.daw(0, {0xE0, 0x7F, 0x7F});
    EXPECT_TRUE(f.takeCalls().empty());
    EXPECT_TRUE(f.mackie.isStarted());  // the emulation keeps running

    struct Others : TargetFactory {
        std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                                  const AppConfig&) override {
            kinds.push_back(mapping.kind);
            return nullptr;
        }
        std::vector<TargetKind> kinds;
    } others;
    DAWTargetFactory factory(f.mackie, f.scheduler, f.scheduler, others);
    EncoderMapping mapping;
    mapping.kind = TargetKind::daw;
    EXPECT_TRUE(std::dynamic_pointer_cast<DAWTarget>(factory.makeTarget(mapping, AppConfig{})));
    mapping.kind = TargetKind::live;
    factory.makeTarget(mapping, AppConfig{});
    EXPECT_EQ(others.kinds, std::vector<TargetKind>{TargetKind::live});
}

}  // namespace
}  // namespace veldrin::daw_target_tests
