#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineBanks.h"

namespace veldrin::test::engine_banks_tests {
namespace {

// Slot 3 plays a command on its Shift layer; slot 5 is a Shift control; slot 20 (bank 1)
// drives the system volume.
AppConfig shiftConfig() {
    AppConfig config;
    config.mappings[3].kind = TargetKind::systemVolume;
    config.shiftMappings[3].kind = TargetKind::command;
    config.mappings[5].kind = TargetKind::shift;
    config.mappings[20].kind = TargetKind::systemVolume;
    config.mappings[21].kind = TargetKind::systemVolume;
    return config;
}

struct BanksFixture : EngineFixture {
    std::vector<KnobActivity> activities;
    Connection activityConnection;

    ControlEngine& start(ControllerLayout layout = ControllerLayout::twister(),
                         bool connected = true) {
        auto& started = make(shiftConfig(), true, std::move(layout));
        scheduler.advance(1);
        if (connected) {
            driver->send(
                ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
        }
        activityConnection = started.activityChanges.connect([this](const auto& activity) {
            if (activity) activities.push_back(*activity);
        });
        driver->clearCalls();
        return started;
    }
    const LayerFeedback& layerFeedback() const { return engine->layerFeedback(); }
    EngineBanks& banks() { return engine->banks(); }
};

ControllerLayout layoutWithBanks(int count) {
    auto layout = ControllerLayout::twister();
    layout.bankCount = count;
    return layout;
}

TEST(EngineBanks, LatchingShiftMovesShiftedSlotsLightsShiftControlsAndReports) {
    BanksFixture f;
    auto& engine = f.start();
    f.targets.last(259)->fireExternalChange(90.0 / 127);
    f.driver->clearCalls();

    f.banks().setShifted(true);
    EXPECT_TRUE(engine.isShifted());
    const auto calls = f.driver->takeCalls();
    // Slot 3 changes layer (its Shift ring), slot 5 lights, the driver hears of the change.
    EXPECT_EQ(calls.front(), "ring 259 90 active");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "switchLED 5 127"), calls.end());
    EXPECT_EQ(calls.back(), "controlsChanged");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const auto& c) { return c.starts_with("ring "); }),
              1);
    ASSERT_EQ(f.activities.size(), 1u);
    EXPECT_EQ(f.activities[0].event, KnobActivity::Event(KnobActivity::Shift{true}));
    EXPECT_EQ(f.activities[0].slot, 0);

    // Latching again changes nothing at all.
    f.banks().setShifted(true);
    EXPECT_TRUE(f.driver->calls().empty());
    EXPECT_EQ(f.activities.size(), 1u);

    f.banks().toggleShift();
    const auto released = f.driver->takeCalls();
    EXPECT_EQ(released.front(), "ring 3 0 active");
    EXPECT_NE(std::find(released.begin(), released.end(), "switchLED 5 0"), released.end());
    EXPECT_EQ(f.activities.back().event, KnobActivity::Event(KnobActivity::Shift{false}));
}

TEST(EngineBanks, ALockedMainMappingKeepsItsSlotOnTheMainLayer) {
    BanksFixture f;
    auto& engine = f.start();
    engine.modifyConfig([](AppConfig& c) { c.mappings[3].isLocked = true; });
    f.driver->clearCalls();
    f.banks().setShifted(true);
    EXPECT_EQ(engine.activeID(3), 3);
    for (const auto& call : f.driver->calls()) EXPECT_FALSE(call.starts_with("ring ")) << call;
}

TEST(EngineBanks, ABankChangeResendsTheShownBankAndReportsOnlyRealChanges) {
    BanksFixture f;
    auto& engine = f.start();
    f.targets.last(20)->fireExternalChange(40.0 / 127);
    f.targets.last(21)->fireIndicator(
        false);  // slot 21 shows a switch state but its value is unknown
    f.driver->clearCalls();

    // The first bank after launch: taken and sent, not reported.
    f.driver->send(ControllerEvent::BankChanged{1});
    EXPECT_EQ(*engine.banks().twisterBank(), 1);
    auto calls = f.driver->takeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ring 20 40 active"), calls.end());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const auto& c) { return c.starts_with("ring "); }),
              1);  // none for slot 21, none outside bank 1
    EXPECT_NE(std::find(calls.begin(), calls.end(), "switchLED 21 0"), calls.end());
    EXPECT_TRUE(f.activities.empty());

    // The same bank again: sent again, still not reported.
    f.driver->send(ControllerEvent::BankChanged{1});
    calls = f.driver->takeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ring 20 40 active"), calls.end());
    EXPECT_TRUE(f.activities.empty());

    // Another bank is reported with its name, on the first control of that bank.
    engine.modifyConfig([](AppConfig& c) { c.bankNames[2] = "  Lights "; });
    f.driver->send(ControllerEvent::BankChanged{2});
    ASSERT_EQ(f.activities.size(), 1u);
    EXPECT_EQ(f.activities[0].event, KnobActivity::Event(KnobActivity::Bank{2, "Lights"}));
    EXPECT_EQ(f.activities[0].slot, 32);

    // During the LED test the bank is taken but no ring is sent.
    f.engine->setLEDTestEnabled(true);
    f.driver->clearCalls();
    f.banks().bankChanged(1);
    EXPECT_EQ(*engine.banks().twisterBank(), 1);
    for (const auto& call : f.driver->calls()) EXPECT_FALSE(call.starts_with("ring 20")) << call;
}

TEST(EngineBanks, BanksChosenInTheAppAreCheckedAgainstTheController) {
    const struct {
        std::string name;
        int banks;
        bool connected;
        bool sync;
        std::function<void(EngineBanks&)> act;
        std::optional<int> shown;
        std::vector<std::string> calls;
    } cases[] = {
        {"goToBank", 4, true, true, [](auto& b) { b.goToBank(2); }, 2, {"selectBank 2"}},
        {"goToBank past the last bank", 4, true, true, [](auto& b) { b.goToBank(4); }, {}, {}},
        {"goToBank below 0", 4, true, true, [](auto& b) { b.goToBank(-1); }, {}, {}},
        {"goToBank while disconnected", 4, false, true, [](auto& b) { b.goToBank(3); }, 3, {}},
        {"goToBank ignores synchronisation",
         4,
         true,
         false,
         [](auto& b) { b.goToBank(1); },
         1,
         {"selectBank 1"}},
        {"selectTwisterBank",
         4,
         true,
         true,
         [](auto& b) { b.selectTwisterBank(2); },
         2,
         {"selectBank 2"}},
        {"selectTwisterBank without synchronisation",
         4,
         true,
         false,
         [](auto& b) { b.selectTwisterBank(2); },
         {},
         {}},
        {"selectTwisterBank while disconnected",
         4,
         false,
         true,
         [](auto& b) { b.selectTwisterBank(2); },
         {},
         {}},
        {"selectTwisterBank of a bank the controller lacks",
         2,
         true,
         true,
         [](auto& b) { b.selectTwisterBank(3); },
         {},
         {}},
        {"selectTwisterBank beyond four",
         8,
         true,
         true,
         [](auto& b) { b.selectTwisterBank(5); },
         {},
         {}},
        {"stepping back from bank 0 wraps",
         4,
         true,
         true,
         [](auto& b) { b.stepBank(0, -1); },
         3,
         {"selectBank 3"}},
        {"stepping forward from the last bank wraps",
         4,
         true,
         true,
         [](auto& b) { b.stepBank(3, 1); },
         0,
         {"selectBank 0"}},
        {"stepping with no banks", 0, true, true, [](auto& b) { b.stepBank(0, 1); }, {}, {}},
        {"a clamped bank above the range",
         4,
         true,
         true,
         [](auto& b) { b.goToBankClamped(7); },
         3,
         {"selectBank 3"}},
        {"a clamped bank below the range",
         4,
         true,
         true,
         [](auto& b) { b.goToBankClamped(-2); },
         0,
         {"selectBank 0"}},
        {"a clamped bank with no banks",
         0,
         true,
         true,
         [](auto& b) { b.goToBankClamped(1); },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BanksFixture f;
        auto& engine = f.start(layoutWithBanks(c.banks), c.connected);
        engine.modifyConfig([&](AppConfig& config) { config.syncBankToTwister = c.sync; });
        f.driver->clearCalls();
        c.act(f.banks());
        EXPECT_EQ(*engine.banks().twisterBank(), c.shown);
        std::vector<std::string> selects;
        for (const auto& call : f.driver->calls()) {
            if (call.starts_with("selectBank")) selects.push_back(call);
        }
        EXPECT_EQ(selects, c.calls);
    }
}

}  // namespace
}  // namespace veldrin::test::engine_banks_tests
