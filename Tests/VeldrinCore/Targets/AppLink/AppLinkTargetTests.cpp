#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppLinkFixture.h"
#include "Support/EngineFixture.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/AppLink/AppLinkTarget.h"
#include "VeldrinCore/Targets/AppLink/AppLinkTargetFactory.h"

namespace veldrin::test::app_link_target_tests {
namespace {

using conduo::Message;
using Turn = conduo::Message::Turn;
using Press = conduo::Message::Press;

const std::string kApp = "org.example.Mixer";

std::string describe(const std::optional<TargetStatus>& status) {
    if (!status) return "status none";
    return std::string(status->isError ? "error " : "status ") + status->text;
}

class AppLinkTargetTest : public AppLinkFixture {
  protected:
    void SetUp() override {
        link = makeLink();
        link->start();
    }

    // A started target bound to `control` of `app`, whose reports land in `reports`.
    std::shared_ptr<AppLinkTarget> bind(const std::string& control, const std::string& app = kApp) {
        EncoderMapping mapping;
        mapping.kind = TargetKind::appLink;
        mapping.linkApp = app;
        mapping.linkControl = control;
        auto target = std::make_shared<AppLinkTarget>(mapping, *link, scheduler);
        target->onStatusChange = [this](std::optional<TargetStatus> s) {
            reports.push_back(describe(s));
        };
        target->onExternalChange = [this](double v) {
            reports.push_back("value " + std::to_string(v).substr(0, 5));
        };
        target->onValueText = [this](std::optional<std::string> t) {
            reports.push_back("text " + t.value_or("none"));
        };
        target->onIndicatorChange = [this](bool on) { reports.push_back(on ? "on" : "off"); };
        target->start();
        return target;
    }
    std::vector<std::string> takeReports() { return std::exchange(reports, {}); }

    std::unique_ptr<AppLink> link;
    std::vector<std::string> reports;
};

TEST_F(AppLinkTargetTest, TheStatusFollowsTheAppsLife) {
    auto unchosen = bind("gain", "");
    EXPECT_EQ(takeReports(), std::vector<std::string>{"error Choose an app"});
    auto target = bind("gain");
    EXPECT_EQ(takeReports(), std::vector<std::string>{"error org.example.Mixer hasn't connected"});

    FakeStreamSocket* socket = connectApp(
        kApp, "Mixer", {control("other", "level"), control("fixed", "steps", {}, {}, {}, true)});
    EXPECT_EQ(takeReports(), std::vector<std::string>{"error Mixer has no control gain"});
    auto fixed = bind("fixed");
    // The app would ignore turns of a read-only steps control: the knob says so.
    EXPECT_EQ(takeReports(),
              (std::vector<std::string>{"value 0.500", "status fixed name is read-only"}));
    fixed->encoderChanged(0.9);
    EXPECT_TRUE(sent(*socket).empty());

    say(*socket, Message{Message::Controls{{control("gain", "level", 0.25, "-12 dB", true)}}});
    // Status, value, text, on: in that order.
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"status none", "value 0.250", "text -12 dB",
                                                       "on", "error Mixer has no control fixed"}));
    socket->peerShutsDownWrite();
    EXPECT_EQ(takeReports(), std::vector<std::string>{"status Mixer isn't running"});
    target->encoderChanged(0.5);
    target->pushChanged(true);
    FakeStreamSocket* again =
        connectApp(kApp, "Mixer", {control("gain", "level", 0.25, "-12 dB", true)});
    EXPECT_EQ(takeReports(), std::vector<std::string>{"status none"});
    EXPECT_TRUE(sent(*again).empty());
    (void)unchosen;
}

TEST_F(AppLinkTargetTest, LevelControlsTakeTurnsAndPressesUnlessReadOnly) {
    FakeStreamSocket* socket =
        connectApp(kApp, "Mixer",
                   {control("gain", "level", 0.5), control("fixed", "level", 0.5, {}, {}, true),
                    control("mute", "toggle", {}, {}, false)});
    auto gain = bind("gain");
    auto fixed = bind("fixed");
    auto mute = bind("mute");
    takeReports();
    gain->encoderChanged(0.12345);
    fixed->encoderChanged(0.7);
    fixed->pushChanged(true);
    mute->encoderChanged(0.7);
    mute->pushChanged(true);
    mute->recall(std::nullopt, true);
    EXPECT_EQ(sent(*socket),
              (std::vector<Message>{Message{Turn{"gain", 0.123, std::nullopt}},
                                    Message{Press{"fixed", true}}, Message{Press{"mute", true}}}));
    // A toggle's ring is never driven; its switch LED and text follow the app.
    say(*socket, Message{conduo::Update{"mute", std::nullopt, std::string("Muted"), true}});
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"text Muted", "on"}));
    // Nothing changed: nothing is reported again.
    say(*socket, Message{conduo::Update{"mute", std::nullopt, std::string("Muted"), true}});
    link->forget("nobody");
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(AppLinkTargetTest, StepsAddUpSmallMovesAndRecentreAfterAQuarterSecond) {
    FakeStreamSocket* socket = connectApp(kApp, "Mixer", {control("jog", "steps")});
    auto jog = bind("jog");
    EXPECT_EQ(takeReports(), std::vector<std::string>{"value 0.500"});
    const auto steps = [](int n) { return Message{Turn{"jog", std::nullopt, n}}; };

    jog->encoderChanged(0.5 + 3.0 / 127);
    scheduler.advance(0.2);
    jog->encoderChanged(0.5 + 5.0 / 127);
    EXPECT_EQ(sent(*socket), (std::vector<Message>{steps(3), steps(2)}));
    scheduler.advance(0.249);
    EXPECT_TRUE(takeReports().empty());
    scheduler.advance(0.001);
    EXPECT_EQ(takeReports(), std::vector<std::string>{"value 0.500"});

    // Moves under half a step add up instead of getting lost.
    jog->encoderChanged(0.5 + 0.4 / 127);
    jog->encoderChanged(0.5 + 0.8 / 127);
    EXPECT_EQ(sent(*socket), std::vector<Message>{steps(1)});
    scheduler.advance(1);
    takeReports();

    // A knob the engine couldn't move back to the middle (a fader) goes on from where it was.
    jog->encoderChanged(0.5 + 20.0 / 127);
    scheduler.advance(1);
    jog->encoderChanged(0.5 + 21.0 / 127);
    // One that did follow the ring goes on from the middle.
    scheduler.advance(1);
    jog->encoderChanged(0.5 - 1.0 / 127);
    EXPECT_EQ(sent(*socket), (std::vector<Message>{steps(19), steps(1), steps(-1)}));
}

TEST_F(AppLinkTargetTest, AStepsControlThatAppearsLaterIsMeasuredFromTheMiddle) {
    auto jog = bind("jog");
    takeReports();
    FakeStreamSocket* socket = connectApp(kApp, "Mixer", {control("jog", "steps")});
    EXPECT_EQ(takeReports(), std::vector<std::string>{"status none"});
    jog->encoderChanged(0.9);
    EXPECT_EQ(sent(*socket), (std::vector<Message>{Message{Turn{"jog", std::nullopt, 51}}}));
}

TEST_F(AppLinkTargetTest, AMeterShowsItsLevelOnTheRingAndInDecibels) {
    FakeStreamSocket* socket =
        connectApp(kApp, "Mixer", {control("out", "meter", {}, {}, {}, false, 2)});
    auto out = bind("out");
    sent(*socket);
    takeReports();
    scheduler.advance(0.05);
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"value 0.000", "text \u2212\u221E dB"}));
    scheduler.advance(0.05);
    EXPECT_TRUE(takeReports().empty());
    say(*socket, Message{Message::Meter{"out", {-40, -30}}});
    scheduler.advance(0.05);
    EXPECT_EQ(takeReports(), (std::vector<std::string>{"value 0.500", "text \u221230.0 dB"}));
    out->encoderChanged(0.7);
    out->pushChanged(true);
    EXPECT_TRUE(sent(*socket).empty());
    out->stop();
    EXPECT_EQ(sent(*socket),
              (std::vector<Message>{Message{Message::MeterSubscribe{"out", false}}}));
}

// Through the engine: a Twister knob's turns become steps, and after a pause the knob goes on
// from where it is, whether or not the engine moved it back to the middle (it ignores a
// report that comes within its guard time after a hand turn).
TEST_F(AppLinkTargetTest, AKnobOnAStepsControlGoesOnWithoutAJumpAfterARecentring) {
    FakeStreamSocket* socket = connectApp(kApp, "Mixer", {control("jog", "steps")});
    EngineFixture f;
    f.targets.make = [&](const EncoderMapping& m) -> std::shared_ptr<ControlTarget> {
        return std::make_shared<AppLinkTarget>(m, *link, f.scheduler);
    };
    AppConfig config;
    config.mappings[0].kind = TargetKind::appLink;
    config.mappings[0].linkApp = kApp;
    config.mappings[0].linkControl = "jog";
    f.make(config);
    f.scheduler.advance(1);
    sent(*socket);
    std::vector<int> steps;
    const auto turn = [&](std::uint8_t raw) {
        f.driver->send(ControllerEvent::Turned{0, raw});
        for (const auto& message : sent(*socket)) {
            if (auto* t = std::get_if<Turn>(&message.payload))
                steps.push_back(t->steps.value_or(0));
        }
    };
    for (std::uint8_t raw : {65, 66, 67}) turn(raw);
    // The re-centring falls within the engine's guard after the last turn: the knob stays.
    f.scheduler.advance(0.25);
    turn(68);
    f.scheduler.advance(1);
    turn(69);
    turn(68);
    // The first turn is measured from the middle, 63.5 of 127; every later tick is one step.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_TRUE(steps[0] == 1 || steps[0] == 2) << steps[0];
    EXPECT_EQ(std::vector<int>(steps.begin() + 1, steps.end()), (std::vector<int>{1, 1, 1, 1, -1}));
}

TEST(AppLinkTargetText, DecibelsOnASixtyDecibelScale) {
    EXPECT_EQ(AppLinkTarget::decibelText(0), "\u2212\u221E dB");
    EXPECT_EQ(AppLinkTarget::decibelText(-1), "\u2212\u221E dB");
    EXPECT_EQ(AppLinkTarget::decibelText(1), "0.0 dB");
    EXPECT_EQ(AppLinkTarget::decibelText(0.5), "\u221230.0 dB");
}

TEST_F(AppLinkTargetTest, TheFactoryMakesAppLinkTargetsAndPassesOtherKindsOn) {
    RecordingTargetFactory others;
    AppLinkTargetFactory factory(*link, scheduler, others);
    EncoderMapping mapping;
    mapping.kind = TargetKind::appLink;
    EXPECT_NE(std::dynamic_pointer_cast<AppLinkTarget>(factory.makeTarget(mapping, AppConfig())),
              nullptr);
    mapping.kind = TargetKind::obs;
    EXPECT_EQ(std::dynamic_pointer_cast<AppLinkTarget>(factory.makeTarget(mapping, AppConfig())),
              nullptr);
}

}  // namespace
}  // namespace veldrin::test::app_link_target_tests
