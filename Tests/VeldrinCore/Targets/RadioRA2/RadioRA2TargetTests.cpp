#include "VeldrinCore/Targets/RadioRA2/RadioRA2Target.h"

#include <gtest/gtest.h>

#include "Support/FakeHttpClient.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2TargetFactory.h"

namespace veldrin::radio_ra2_target_tests {
namespace {

using test::FakeStreamSocket;

// What a target told the engine, in order.
struct Reports {
    std::vector<double> external;
    std::vector<bool> indicator;
    std::vector<std::optional<TargetStatus>> statuses;
    std::vector<std::optional<std::string>> texts;
};

class RadioRA2TargetTests : public ::testing::Test {
  protected:
    std::shared_ptr<RadioRA2Target> makeTarget(std::int64_t id, std::int64_t button = 0) {
        EncoderMapping mapping;
        mapping.kind = TargetKind::radioRA2;
        mapping.ra2ID = id;
        mapping.ra2Button = button;
        auto target = std::make_shared<RadioRA2Target>(mapping, client, scheduler, scheduler);
        target->onExternalChange = [this](double level) { reports.external.push_back(level); };
        target->onIndicatorChange = [this](bool on) { reports.indicator.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> status) {
            reports.statuses.push_back(std::move(status));
        };
        target->onValueText = [this](std::optional<std::string> text) {
            reports.texts.push_back(std::move(text));
        };
        return target;
    }

    // Starts `target` on a client that logs in to the repeater.
    FakeStreamSocket* startConnected(RadioRA2Target& target) {
        client.setSettings({"10.0.0.5", "", ""});
        target.start();
        FakeStreamSocket* socket = sockets.lastConnection;
        socket->acceptConnection();
        socket->peerSends("login: password: ");
        socket->peerSends("GNET> ");
        scheduler.runDue();
        socket->takeSent();
        return socket;
    }

    void repeaterSays(FakeStreamSocket* socket, const std::string& line) {
        socket->peerSends(line + "\r\n");
        scheduler.runDue();
    }

    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    test::FakeHttpClient http{scheduler};
    RadioRA2 client{{sockets, http, scheduler, RadioRA2FactoryLogin{}, ""}};
    Reports reports;
};

TEST_F(RadioRA2TargetTests, TheStatusFollowsTheClientsConnection) {
    auto target = makeTarget(5);
    client.setSettings({"10.0.0.5", "", ""});
    target->start();
    ASSERT_EQ(reports.statuses.size(), 1u);
    EXPECT_EQ(reports.statuses[0], TargetStatus::info("Connecting to RadioRA 2…"));
    FakeStreamSocket* socket = sockets.lastConnection;
    socket->acceptConnection();
    scheduler.runDue();
    EXPECT_EQ(reports.statuses.size(), 1u);  // logging in reads the same
    socket->peerSends("login: password: GNET> ");
    scheduler.runDue();
    EXPECT_EQ(reports.statuses.back(), std::nullopt);
    socket->fail(TransportError::Kind::lost, "reset");
    scheduler.runDue();
    EXPECT_EQ(reports.statuses.back(), TargetStatus::error("The repeater closed the connection"));
    EXPECT_TRUE(reports.external.empty());
    EXPECT_TRUE(reports.indicator.empty());
}

TEST_F(RadioRA2TargetTests, TheFirstUpdateReportsEvenNoStatus) {
    client.setSettings({"10.0.0.5", "", ""});
    auto first = makeTarget(5);
    FakeStreamSocket* socket = startConnected(*first);
    (void)socket;
    reports = {};
    auto second = makeTarget(6);
    second->start();
    EXPECT_EQ(reports.statuses, (std::vector<std::optional<TargetStatus>>{std::nullopt}));
    EXPECT_TRUE(reports.texts.empty());  // no level known yet
}

TEST_F(RadioRA2TargetTests, TurnsSetTheLevelAndTheirEchoesAreIgnored) {
    auto target = makeTarget(5);
    FakeStreamSocket* socket = startConnected(*target);
    target->encoderChanged(0.5);
    EXPECT_EQ(reports.texts.back(), "50%");
    scheduler.advance(0.12);
    EXPECT_EQ(socket->takeSent(), "#OUTPUT,5,1,50.00,0\r\n");
    repeaterSays(socket, "~OUTPUT,5,1,50.00");
    EXPECT_TRUE(reports.external.empty());
    EXPECT_EQ(reports.indicator, std::vector<bool>{true});  // the LED follows even in the window

    scheduler.advance(0.5);
    repeaterSays(socket, "~OUTPUT,5,1,30.00");
    EXPECT_EQ(reports.external, std::vector<double>{0.3});
    EXPECT_EQ(reports.texts.back(), "30%");
    repeaterSays(socket, "~OUTPUT,5,1,49.5");
    EXPECT_EQ(reports.texts.back(), "50%");
    repeaterSays(socket, "~OUTPUT,5,1,0");
    EXPECT_EQ(reports.indicator, (std::vector<bool>{true, false}));
}

TEST_F(RadioRA2TargetTests, PressesToggleBetweenOffAndTheLastLevel) {
    auto target = makeTarget(5);
    FakeStreamSocket* socket = startConnected(*target);
    target->pushChanged(true);  // no level known: full on
    target->pushChanged(false);
    scheduler.advance(0.12);
    EXPECT_EQ(socket->takeSent(), "#OUTPUT,5,1,100.00,0\r\n");

    repeaterSays(socket, "~OUTPUT,5,1,40");
    target->pushChanged(true);
    scheduler.runDue();
    EXPECT_EQ(reports.indicator.back(), false);
    EXPECT_EQ(reports.external.back(), 0.0);
    target->pushChanged(true);
    scheduler.advance(0.12);
    EXPECT_EQ(socket->takeSent(), "#OUTPUT,5,1,40.00,0\r\n");
    EXPECT_EQ(reports.indicator.back(), true);
}

TEST_F(RadioRA2TargetTests, RecallsSetTheLevelOrTheLastOnLevel) {
    auto target = makeTarget(5);
    FakeStreamSocket* socket = startConnected(*target);
    repeaterSays(socket, "~OUTPUT,5,1,40");
    target->recall(0.3, false);
    EXPECT_EQ(reports.texts.back(), "0%");
    scheduler.advance(0.12);
    EXPECT_EQ(socket->takeSent(), "#OUTPUT,5,1,0.00,0\r\n");
    target->recall(std::nullopt, true);
    scheduler.advance(0.12);
    EXPECT_EQ(socket->takeSent(), "#OUTPUT,5,1,40.00,0\r\n");
    target->recall(std::nullopt, std::nullopt);
    scheduler.advance(0.12);
    EXPECT_EQ(socket->takeSent(), "");
}

TEST_F(RadioRA2TargetTests, KeypadButtonsPressAndFollowTheirLed) {
    auto target = makeTarget(12, 3);
    FakeStreamSocket* socket = startConnected(*target);
    target->pushChanged(true);
    target->pushChanged(false);
    target->encoderChanged(0.7);
    target->recall(0.2, true);
    scheduler.advance(1);
    EXPECT_EQ(socket->takeSent(), "#DEVICE,12,3,3\r\n#DEVICE,12,3,4\r\n");
    repeaterSays(socket, "~DEVICE,12,83,9,1");
    repeaterSays(socket, "~DEVICE,12,83,9,0");
    EXPECT_EQ(reports.indicator, (std::vector<bool>{true, false}));
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(RadioRA2TargetTests, NothingChosenOnlyReportsTheStatus) {
    auto target = makeTarget(0);
    FakeStreamSocket* socket = startConnected(*target);
    target->encoderChanged(0.5);
    target->pushChanged(true);
    repeaterSays(socket, "~OUTPUT,0,1,40");
    scheduler.advance(1);
    EXPECT_EQ(socket->takeSent(), "");
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_TRUE(reports.indicator.empty());
    EXPECT_FALSE(reports.statuses.empty());
}

TEST_F(RadioRA2TargetTests, StoppingTheLastTargetDisconnectsTheClient) {
    auto target = makeTarget(5);
    startConnected(*target);
    target->stop();
    EXPECT_EQ(client.users(), 0);
    EXPECT_EQ(client.state->kind, RadioRA2::State::Kind::idle);
}

TEST_F(RadioRA2TargetTests, TheFactoryMakesRadioRA2TargetsAndPassesOtherKindsOn) {
    struct Next : TargetFactory {
        std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping&,
                                                  const AppConfig&) override {
            ++calls;
            return nullptr;
        }
        int calls = 0;
    } next;
    RadioRA2TargetFactory factory(client, scheduler, scheduler, next);
    EncoderMapping mapping;
    mapping.kind = TargetKind::radioRA2;
    AppConfig config;
    EXPECT_NE(std::dynamic_pointer_cast<RadioRA2Target>(factory.makeTarget(mapping, config)),
              nullptr);
    mapping.kind = TargetKind::obs;
    EXPECT_EQ(factory.makeTarget(mapping, config), nullptr);
    EXPECT_EQ(next.calls, 1);
}

}  // namespace
}  // namespace veldrin::radio_ra2_target_tests
