#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppLinkFixture.h"
#include "Support/CapturingLogSink.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::test::app_link_tests {
namespace {

using conduo::Message;

class AppLinkTest : public AppLinkFixture {
  protected:
    void SetUp() override {
        link = makeLink();
        link->start();
        observer = link->observe([this] { ++notified; });
        metersChanged = link->metersChanged.connect([this] { ++meterListChanges; });
    }
    Json saved() const { return parseJson(*store.documentValue(AppLink::kAppsKey)); }

    std::unique_ptr<AppLink> link;
    Connection observer;
    Connection metersChanged;
    int notified = 0;
    int meterListChanges = 0;
};

TEST_F(AppLinkTest, AConnectingAppIsSavedWithoutItsLiveStateAndRememberedByTheNextRun) {
    connectApp("org.example.Mixer", "Mixer",
               {control("gain", "level", 0.5, "-6 dB", true), control("x", "slider"),
                control("out", "meter", std::nullopt, std::nullopt, std::nullopt, false, 2)});
    const AppLink::App* app = link->app("org.example.Mixer");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->isConnected);
    ASSERT_EQ(app->controls.size(), 2u);
    EXPECT_EQ(app->controls[0].value, 0.5);
    EXPECT_EQ(app->controls[0].text, "-6 dB");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(meterListChanges, 1);

    const Json expected = Json::parse(R"({"org.example.Mixer": {"id": "org.example.Mixer",
        "name": "Mixer", "isConnected": false, "controls": [
        {"id": "gain", "name": "gain name", "kind": "level", "readOnly": false},
        {"id": "out", "name": "out name", "kind": "meter", "readOnly": false, "channels": 2}]}})");
    EXPECT_EQ(saved(), expected);

    link.reset();
    link = makeLink();
    const AppLink::App* remembered = link->app("org.example.Mixer");
    ASSERT_NE(remembered, nullptr);
    EXPECT_FALSE(remembered->isConnected);
    EXPECT_FALSE(remembered->controls[0].value.has_value());
    EXPECT_TRUE(link->offersMeter("org.example.Mixer", "out"));
    ASSERT_NE(link->consumer().provider("org.example.Mixer"), nullptr);
}

TEST_F(AppLinkTest, SavedControlsReadLenientlyAsLevelsWhenTheirKindIsMissingOrOdd) {
    link.reset();
    store.setString(AppLink::kAppsKey, R"({"a": {"id": "a", "name": "A", "isConnected": true,
        "controls": [{"id": "bare"}, {"id": "odd", "name": 5, "kind": "slider", "channels": "x"}]}})");
    link = makeLink();
    const AppLink::App* app = link->app("a");
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->isConnected);
    const AppLink::Control bare{"bare", "bare", AppLink::Kind::level};
    const AppLink::Control odd{"odd", "odd", AppLink::Kind::level};
    EXPECT_EQ(app->controls, (std::vector<AppLink::Control>{bare, odd}));
    // The protocol's own stored form keeps its own default, a button.
    EXPECT_EQ(fromJson<conduo::Control>(Json::parse(R"({"id": "bare"})")).kind,
              conduo::Control::Kind::button());

    link.reset();
    store.setString(AppLink::kAppsKey, R"({"a": {"id": "a", "name": "A", "controls": []}})");
    link = makeLink();
    EXPECT_TRUE(link->apps()->empty());
}

TEST_F(AppLinkTest, ValueChangesAndDisconnectsNotifyWithoutSaving) {
    FakeStreamSocket* socket =
        connectApp("org.example.Mixer", "Mixer", {control("gain", "level", 0.5)});
    const int writes = store.writeCount;
    say(*socket, Message{Message::Controls{{control("gain", "level", 0.8)}}});
    say(*socket, Message{conduo::Update{"gain", 0.1}});
    EXPECT_EQ(link->app("org.example.Mixer")->controls[0].value, 0.1);
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(store.writeCount, writes);

    socket->peerShutsDownWrite();
    EXPECT_FALSE(link->app("org.example.Mixer")->isConnected);
    EXPECT_EQ(link->app("org.example.Mixer")->controls[0].value, 0.1);
    EXPECT_EQ(notified, 4);
    EXPECT_EQ(store.writeCount, writes);
}

TEST_F(AppLinkTest, AControlThatBecomesAMeterIsSavedAndAnnounced) {
    FakeStreamSocket* socket =
        connectApp("org.example.Mixer", "Mixer", {control("level", "level")});
    EXPECT_EQ(meterListChanges, 0);
    const int writes = store.writeCount;
    say(*socket, Message{Message::Controls{{control("level", "meter")}}});
    EXPECT_GT(store.writeCount, writes);
    EXPECT_EQ(meterListChanges, 1);
    EXPECT_TRUE(link->offersMeter("org.example.Mixer", "level"));
}

TEST_F(AppLinkTest, ForgettingAConnectedAppDropsItUntilItsNextChange) {
    FakeStreamSocket* socket =
        connectApp("org.example.Mixer", "Mixer", {control("gain", "level", 0.5)});
    link->forget("org.example.Mixer");
    EXPECT_EQ(link->app("org.example.Mixer"), nullptr);
    EXPECT_EQ(saved(), Json::object());
    say(*socket, Message{conduo::Update{"gain", 0.6}});
    ASSERT_NE(link->app("org.example.Mixer"), nullptr);
    EXPECT_TRUE(link->app("org.example.Mixer")->isConnected);
}

TEST_F(AppLinkTest, MetersRiseAtOnceAndFallSixHundredthsATick) {
    FakeStreamSocket* socket = connectApp(
        "org.example.Mixer", "Mixer",
        {control("mono", "meter"),
         control("stereo", "meter", std::nullopt, std::nullopt, std::nullopt, false, 2)});
    std::vector<std::pair<double, double>> mono, stereo;
    Connection a = link->subscribeMeter("link:org.example.Mixer/mono", [&](double l, double r) {
        mono.push_back({l, r});
    });
    Connection b = link->subscribeMeter("link:org.example.Mixer/mono", [](double, double) {});
    Connection stereoMeter =
        link->subscribeMeter("link:org.example.Mixer/stereo", [&](double l, double r) {
            stereo.push_back({l, r});
        });
    EXPECT_EQ(sent(*socket),
              (std::vector<Message>{Message{Message::MeterSubscribe{"mono", true}},
                                    Message{Message::MeterSubscribe{"stereo", true}}}));

    // Between ticks the loudest level counts; a mono meter shows its first level on both sides.
    say(*socket, Message{Message::Meter{"mono", {-30, -10}}});
    say(*socket, Message{Message::Meter{"mono", {-50}}});
    say(*socket, Message{Message::Meter{"stereo", {6, -30}}});
    scheduler.advance(0.05);
    ASSERT_EQ(mono.size(), 1u);
    EXPECT_DOUBLE_EQ(mono[0].first, 0.5);
    EXPECT_DOUBLE_EQ(mono[0].second, 0.5);
    EXPECT_EQ(stereo, (std::vector<std::pair<double, double>>{{1.0, 0.5}}));

    // From full scale the shown level reaches 0 within 17 ticks once levels stop.
    for (int tick = 0; tick < 17; ++tick) scheduler.advance(0.05);
    EXPECT_NEAR(stereo[1].first, 0.94, 1e-9);
    EXPECT_GT(stereo[16].first, 0);
    EXPECT_EQ(stereo.back().first, 0);

    // One watch at the app for both subscribers of a source; it ends with the last one.
    a.disconnect();
    EXPECT_TRUE(sent(*socket).empty());
    b.disconnect();
    EXPECT_EQ(sent(*socket),
              (std::vector<Message>{Message{Message::MeterSubscribe{"mono", false}}}));
}

TEST_F(AppLinkTest, AnUnparsableSourceStillTicksAtZero) {
    std::vector<std::pair<double, double>> shown;
    Connection meter = link->subscribeMeter("link:nothing", [&](double l, double r) {
        shown.push_back({l, r});
    });
    scheduler.advance(0.1);
    EXPECT_EQ(shown, (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}}));
    meter.disconnect();
    scheduler.advance(1);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(AppLinkSource, ParsesAtTheFirstSlashAfterTheApp) {
    using Parsed = std::optional<std::pair<std::string, std::string>>;
    const struct {
        const char* source;
        Parsed parsed;
    } cases[] = {
        {"link:org.example.App/gain", std::pair{"org.example.App", "gain"}},
        {"link:app/bus/1", std::pair{"app", "bus/1"}},
        {"link:/x", std::pair{"", "x"}},
        {"link:app/", std::pair{"app", ""}},
        {"link:", std::nullopt},
        {"link:app", std::nullopt},
        {"obs:app/x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AppLink::parse(c.source), c.parsed) << c.source;
}

TEST_F(AppLinkTest, WhatAnAppSaysIsLoggedPrivately) {
    CapturingLogSink log;
    FakeStreamSocket* socket = connectApp("org.example.Mixer", "Mixer", {});
    say(*socket, Message{Message::Error{"The session of Jane broke"}});
    EXPECT_EQ(log.messages("applink"), (std::vector<std::string>{"org.example.Mixer connected",
                                                                 "<private> says: <private>"}));
}

}  // namespace
}  // namespace veldrin::test::app_link_tests
