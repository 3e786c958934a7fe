#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/CapturingLogSink.h"
#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineActivity.h"

namespace veldrin::test::engine_activity_tests {
namespace {

using Kind = KnobActivity::Kind;

// Slot 3 turns a console gain; slot 4 is a console mute that turns nothing; slot 5 is locked.
AppConfig consoleConfig() {
    AppConfig config;
    config.mappings[3].kind = TargetKind::uaConsole;
    config.mappings[3].uaTurn = "inputs/0/Gain";
    config.mappings[4].kind = TargetKind::uaConsole;
    config.mappings[4].uaPush = "inputs/0/Mute";
    config.mappings[5].lock();
    config.shiftMappings[18].kind = TargetKind::obs;
    return config;
}

struct ActivityFixture : EngineFixture {
    ActivityFixture() {
        make(consoleConfig());
        connection = engine->activityChanges.connect(
            [this](const std::optional<KnobActivity>& report) { received.push_back(report); });
    }
    EngineActivity& reporter() { return engine->activityReporter(); }
    std::vector<std::optional<KnobActivity>> received;
    Connection connection;
};

TEST(EngineActivity, ReportsAreNumberedFromOneAndNeverEqual) {
    ActivityFixture f;
    EXPECT_FALSE(f.engine->activity());
    f.reporter().reportActivity(3, Kind::turn);
    f.reporter().reportActivity(3, Kind::turn);
    ASSERT_EQ(f.received.size(), 2u);
    EXPECT_EQ(f.received[0]->serial, 1);
    EXPECT_EQ(f.received[1]->serial, 2);
    EXPECT_NE(*f.received[0], *f.received[1]);
    EXPECT_EQ(f.engine->activity(), f.received[1]);

    // Serials belong to the engine: another engine starts at 1 again.
    ActivityFixture other;
    other.reporter().reportActivity(3, Kind::push);
    EXPECT_EQ(other.engine->activity()->serial, 1);
}

TEST(EngineActivity, AControlReportCarriesWhatItWasGiven) {
    ActivityFixture f;
    f.reporter().reportActivity(3 + 256, Kind::push, true, "Reset", 0.5);
    KnobActivity expected;
    expected.slot = 259;
    expected.kind = Kind::push;
    expected.switchOn = true;
    expected.gestureText = "Reset";
    expected.gestureLevel = 0.5;
    expected.serial = 1;
    EXPECT_EQ(f.engine->activity(), expected);
}

TEST(EngineActivity, ATurnThatDrivesNothingIsNoActivity) {
    const struct {
        std::string name;
        int id;
        Kind kind;
        std::optional<std::string> text;
        bool reported;
    } cases[] = {
        {"turn of a control that turns nothing", 4, Kind::turn, std::nullopt, false},
        {"push of that control", 4, Kind::push, std::nullopt, true},
        {"turn with a text (take-over hint)", 4, Kind::turn, "Move up to take over", true},
        {"turn of a locked control", 5, Kind::turn, std::nullopt, true},
        {"turn of a control that turns something", 3, Kind::turn, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityFixture f;
        CapturingLogSink log;
        f.reporter().reportActivity(c.id, c.kind, std::nullopt, c.text);
        EXPECT_EQ(f.received.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(log.messages("activity").size(), c.reported ? 1u : 0u);
        EXPECT_EQ(f.engine->activityReporter().serial(), c.reported ? 1 : 0);
    }
}

TEST(EngineActivity, TheLogLineNamesControllerBankControlLayerAndKind) {
    ActivityFixture f;
    CapturingLogSink log;
    f.reporter().reportActivity(3, Kind::turn);
    f.reporter().reportActivity(18 + 256, Kind::push);  // bank 2, control 3, Shift layer
    f.reporter().reportActivity(AppConfig::slot(3, 15), Kind::push);
    EXPECT_EQ(log.messages("activity"), (std::vector<std::string>{
                                            "Twister bank 1 Knob 4: turn uaConsole",
                                            "Twister bank 2 Knob 3 (Shift): press obs",
                                            "Twister bank 4 Knob 16: press none",
                                        }));
    for (const auto& record : log.records()) EXPECT_EQ(record.level, LogLevel::info);
}

TEST(EngineActivity, EventReportsNameTheFirstSlotOfTheShownBank) {
    ActivityFixture f;
    CapturingLogSink log;
    f.reporter().reportEvent(KnobActivity::Shift{true});
    KnobActivity expected;
    expected.slot = 0;  // no bank known yet
    expected.kind = Kind::push;
    expected.event = KnobActivity::Shift{true};
    expected.serial = 1;
    EXPECT_EQ(f.engine->activity(), expected);

    f.driver->send(ControllerEvent::BankChanged{2});  // the first bank known: no report
    f.reporter().reportEvent(KnobActivity::Bank{2, "Drums"});
    f.reporter().reportEvent(KnobActivity::MeterView{false});
    EXPECT_EQ(f.received[1]->slot, 32);
    EXPECT_EQ(f.received[1]->event, KnobActivity::Event(KnobActivity::Bank{2, "Drums"}));
    EXPECT_EQ(f.received[2]->serial, 3);
    EXPECT_FALSE(f.received[2]->switchOn || f.received[2]->gestureText ||
                 f.received[2]->gestureLevel);
    EXPECT_TRUE(log.messages("activity").empty());
}

TEST(EngineActivity, ALaterSubscriberGetsOnlyLaterReports) {
    ActivityFixture f;
    f.reporter().reportActivity(3, Kind::turn);
    std::vector<int> serials;
    auto late = f.engine->activityChanges.connect(
        [&](const std::optional<KnobActivity>& report) { serials.push_back(report->serial); });
    EXPECT_TRUE(serials.empty());
    EXPECT_EQ(f.engine->activity()->serial, 1);
    f.reporter().reportActivity(3, Kind::turn);
    EXPECT_EQ(serials, (std::vector<int>{2}));
}

}  // namespace
}  // namespace veldrin::test::engine_activity_tests
