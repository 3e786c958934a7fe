#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineTargets.h"

namespace veldrin::test::engine_targets_tests {
namespace {

constexpr double kRebuildDelay = 0.4;

// Sets the mapping of layer `id` in `config` to `kind`, with `edit` applied on top.
template <typename Edit>
void set(AppConfig& config, int id, TargetKind kind, Edit&& edit) {
    EncoderMapping mapping = config.mapping(id);
    mapping.kind = kind;
    edit(mapping);
    config.setMapping(mapping);
}
void set(AppConfig& config, int id, TargetKind kind) {
    set(config, id, kind, [](EncoderMapping&) {});
}

// Edits the mapping of layer `id` through the engine, as the inspector does.
template <typename Edit>
void edit(ControlEngine& engine, int id, Edit&& change) {
    engine.modifyConfig([&](AppConfig& config) {
        EncoderMapping mapping = config.mapping(id);
        change(mapping);
        config.setMapping(mapping);
    });
}

std::vector<int> builtIDs(const RecordingTargetFactory& factory) {
    std::vector<int> ids;
    for (const auto& built : factory.built) ids.push_back(built.id);
    return ids;
}

TEST(EngineTargets, TheFirstRebuildBuildsEveryUnlockedLayerWithATargetMainLayerFirst) {
    EngineFixture f;
    AppConfig config;
    set(config, 300, TargetKind::midi);  // Shift layer of slot 44
    set(config, 0, TargetKind::obs);
    set(config, 1, TargetKind::app);
    set(config, 2, TargetKind::shift);
    set(config, 5, TargetKind::none, [](EncoderMapping& m) { m.lock(); });
    set(config, 261, TargetKind::obs);  // Shift layer of the locked slot 5
    set(config, 40, TargetKind::daw);
    f.store(config);

    auto& engine = f.make();
    EXPECT_EQ(builtIDs(f.targets), (std::vector<int>{0, 40, 300}));
    for (int id : {1, 2, 3, 5, 261}) EXPECT_EQ(engine.targets().target(id), nullptr) << id;
    for (int id : {0, 40, 300}) {
        ASSERT_NE(f.targets.last(id), nullptr);
        EXPECT_EQ(engine.targets().target(id), f.targets.last(id));
        EXPECT_EQ(f.targets.last(id)->calls(), std::vector<std::string>{"start"});
        EXPECT_EQ(engine.targets().builtFrom(id), engine.config().mapping(id));
    }
}

TEST(EngineTargets, ABurstOfChangesRebuildsOnce0Point4SecondsAfterTheLast) {
    EngineFixture f;
    auto& engine = f.make();
    f.targets.built.clear();

    edit(engine, 5, [](EncoderMapping& m) { m.kind = TargetKind::obs; });
    f.scheduler.advance(0.3);
    edit(engine, 5, [](EncoderMapping& m) { m.obsInput = "Mic"; });
    f.scheduler.advance(kRebuildDelay - 0.01);
    EXPECT_TRUE(f.targets.built.empty());
    f.scheduler.advance(0.01);
    ASSERT_EQ(builtIDs(f.targets), std::vector<int>{5});
    EXPECT_EQ(engine.targets().builtFrom(5)->obsInput, "Mic");
    f.scheduler.advance(5.0);
    EXPECT_EQ(f.targets.built.size(), 1u);
}

TEST(EngineTargets, EditsOutsideTheTargetSettingsKeepTheTargetAndResendOnlyTheirFeedback) {
    EngineFixture f;
    AppConfig config;
    set(config, 4, TargetKind::obs, [](EncoderMapping& m) {
        m.obsInput = "Mic";
        m.offColor = 5;
        m.onColor = 60;
    });
    f.store(config);
    auto& engine = f.make();
    const auto target = f.targets.last(4);
    target->fireExternalChange(42.0 / 127);  // the ring stands at 42

    const struct {
        std::string name;
        void (*change)(EncoderMapping&);
        std::vector<std::string> calls;
    } cases[] = {
        {"name", [](EncoderMapping& m) { m.name = "Voice"; }, {}},
        {"encoder number", [](EncoderMapping& m) { m.encoderCC = 90; }, {"ring 4 42 active"}},
        {"on colour",
         [](EncoderMapping& m) { m.onColor = 70; },
         {"restoreSwitchBrightness 4", "switchLED 4 5"}},
        {"off colour removed",
         [](EncoderMapping& m) { m.offColor = std::nullopt; },
         {"restoreSwitchBrightness 4", "switchLED 4 0"}},
        {"push number (the Shift layer uses the same)",
         [](EncoderMapping& m) { m.pushCC = 91; },
         {"restoreSwitchBrightness 4", "restoreSwitchBrightness 260"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit(engine, 4, c.change);
        f.driver->clearCalls();
        f.scheduler.advance(kRebuildDelay);
        EXPECT_EQ(f.driver->takeCalls(), c.calls);
        EXPECT_EQ(engine.targets().target(4), target);
        EXPECT_EQ(target->calls(), std::vector<std::string>{"start"});
        EXPECT_EQ(engine.targets().builtFrom(4), engine.config().mapping(4));
    }

    edit(engine, 4, [](EncoderMapping& m) { m.obsInput = "Desktop"; });
    f.scheduler.advance(kRebuildDelay);
    EXPECT_TRUE(target->isStopped());
    ASSERT_NE(engine.targets().target(4), target);
    EXPECT_EQ(f.targets.last(4)->calls(), std::vector<std::string>{"start"});
}

TEST(EngineTargets, ARebuildAnnouncesOnlyStateThatChanged) {
    EngineFixture f;
    AppConfig config;
    for (int id = 0; id < 64; ++id) set(config, id, TargetKind::obs);
    f.store(config);
    auto& engine = f.make();
    f.scheduler.advance(1.0);
    int changes = 0;
    auto connection = engine.changed.connect([&] { ++changes; });

    // Every target is replaced, but none had reported anything: only the coalesced refresh.
    engine.modifyConfig([](AppConfig& c) {
        for (auto& mapping : c.mappings) mapping.obsInput = "Desktop";
    });
    f.scheduler.advance(kRebuildDelay);
    EXPECT_EQ(changes, 0);
    f.scheduler.advance(0.05);
    EXPECT_EQ(changes, 1);

    f.targets.last(7)->fireStatus(TargetStatus::error("OBS is not running"));
    ASSERT_EQ(changes, 2);
    edit(engine, 7, [](EncoderMapping& m) { m.obsInput = "Mic"; });
    f.scheduler.advance(kRebuildDelay);
    EXPECT_EQ(changes, 3);  // the cleared status
    EXPECT_EQ(engine.layerFeedback().status(7), std::nullopt);
}

TEST(EngineTargets, HueBridgeSettingsRebuildOnlyHueLightTargets) {
    EngineFixture f;
    AppConfig config;
    set(config, 0, TargetKind::hueLight);
    set(config, 1, TargetKind::obs);
    set(config, 2, TargetKind::midi);
    set(config, 257, TargetKind::hueLight);
    config.network.hueBridgeHost = "192.168.1.20";
    f.store(config);
    auto& engine = f.make();
    std::vector<std::shared_ptr<ControlTarget>> before;
    for (int id : {0, 1, 2, 257}) before.push_back(engine.targets().target(id));

    const struct {
        std::string name;
        void (*change)(NetworkSettings&);
        bool rebuildsHue;
    } cases[] = {
        {"bridge name", [](NetworkSettings& n) { n.hueBridgeName = "Hall"; }, false},
        {"OBS host", [](NetworkSettings& n) { n.obsHost = "studio.local"; }, false},
        {"application key", [](NetworkSettings& n) { n.hueAppKey = "key-2"; }, true},
        {"bridge address", [](NetworkSettings& n) { n.hueBridgeHost = "10.0.0.2"; }, true},
        {"bridge id", [](NetworkSettings& n) { n.hueBridgeID = "ecb5fafffe000001"; }, true},
        {"fingerprint", [](NetworkSettings& n) { n.hueCertFingerprint = "AB:CD"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.modifyConfig([&](AppConfig& changed) { c.change(changed.network); });
        f.scheduler.advance(kRebuildDelay);
        const auto target = [&](int id) { return engine.targets().target(id); };
        EXPECT_EQ(target(0) != before[0], c.rebuildsHue);
        EXPECT_EQ(target(257) != before[3], c.rebuildsHue);
        EXPECT_EQ(target(1), before[1]);
        EXPECT_EQ(target(2), before[2]);
        if (c.rebuildsHue) {
            EXPECT_TRUE(std::dynamic_pointer_cast<RecordingTarget>(before[0])->isStopped());
            EXPECT_TRUE(std::dynamic_pointer_cast<RecordingTarget>(target(0))->isStarted());
        }
        before = {target(0), target(1), target(2), target(257)};
        EXPECT_EQ(engine.targets().builtNetwork(), engine.config().network);
    }
}

// A control whose target reported state, ready to change its kind.
struct ReportingControl {
    EngineFixture f;
    std::shared_ptr<RecordingReportingTarget> target;

    explicit ReportingControl(int id, IndicatorMode indicator = IndicatorMode::state) {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        AppConfig config;
        set(config, id % 256, TargetKind::obs);  // gives the slot a Shift layer
        set(config, id, TargetKind::uaConsole, [&](EncoderMapping& m) {
            m.parameter = "3";
            m.indicator = indicator;
        });
        f.store(config);
        f.make();
        target = f.targets.last<RecordingReportingTarget>(id);
        target->fireStatus(TargetStatus::info("Ch 3"));
        target->fireValueText("-6 dB");
        target->fireIndicator(true);
        target->fireColor(0.5);
        target->fireExternalChange(0.5);
        f.scheduler.advance(1.0);
    }

    void changeKind(int id, TargetKind kind) {
        edit(*f.engine, id, [&](EncoderMapping& m) { m.kind = kind; });
        f.driver->clearCalls();
        f.scheduler.advance(kRebuildDelay);
    }
};

TEST(EngineTargets, AControlThatChangesItsKindStartsOverAtZero) {
    ReportingControl control(3);
    auto& feedback = control.f.engine->layerFeedback();
    ASSERT_EQ(feedback.value(3), 64);
    ASSERT_EQ(feedback.indicator(3), true);

    control.changeKind(3, TargetKind::hueLight);
    EXPECT_TRUE(control.target->isStopped());
    EXPECT_EQ(feedback.status(3), std::nullopt);
    EXPECT_EQ(feedback.valueText(3), std::nullopt);
    EXPECT_EQ(feedback.indicator(3), std::nullopt);
    EXPECT_EQ(feedback.ledColor(3), std::nullopt);
    EXPECT_EQ(feedback.value(3), 0);
    EXPECT_TRUE(feedback.isValueKnown(3));
    EXPECT_EQ(control.f.driver->calls(),
              (std::vector<std::string>{"ring 3 0 active", "switchLED 3 0"}));
    const auto replacement = control.f.targets.last(3);
    ASSERT_NE(replacement, control.target);
    EXPECT_EQ(control.f.engine->targets().target(3), replacement);
    EXPECT_TRUE(replacement->isStarted());
}

TEST(EngineTargets, AKindChangeSwitchesOffOnlyTheShownLedOfAStateIndicator) {
    {
        SCOPED_TRACE("hidden Shift layer");
        ReportingControl control(259);
        control.changeKind(259, TargetKind::hueLight);
        EXPECT_EQ(control.f.driver->calls(), std::vector<std::string>{"ring 259 0 inactive"});
        EXPECT_TRUE(control.f.engine->layerFeedback().isValueKnown(259));
    }
    {
        SCOPED_TRACE("the Twister shows its own switch light");
        ReportingControl control(3, IndicatorMode::twister);
        control.changeKind(3, TargetKind::hueLight);
        EXPECT_EQ(control.f.driver->calls(), std::vector<std::string>{"ring 3 0 active"});
    }
    {
        SCOPED_TRACE("to no kind at all");
        ReportingControl control(3);
        control.changeKind(3, TargetKind::none);
        EXPECT_EQ(control.f.driver->calls(),
                  (std::vector<std::string>{"ring 3 0 active", "switchLED 3 0"}));
        EXPECT_EQ(control.f.engine->targets().target(3), nullptr);
    }
}

TEST(EngineTargets, AControlThatGetsItsFirstKindKeepsItsUnknownValue) {
    EngineFixture f;
    auto& engine = f.make();
    edit(engine, 3, [](EncoderMapping& m) { m.kind = TargetKind::obs; });
    f.driver->clearCalls();
    f.scheduler.advance(kRebuildDelay);
    EXPECT_FALSE(engine.layerFeedback().isValueKnown(3));
    for (const auto& call : f.driver->calls()) EXPECT_NE(call.rfind("ring 3", 0), 0u) << call;
    EXPECT_NE(engine.targets().target(3), nullptr);
}

TEST(EngineTargets, ALockedControlHasNoTargetOnEitherLayerAndKeptLayersStayDark) {
    EngineFixture f;
    AppConfig config;
    set(config, 6, TargetKind::obs);
    set(config, 262, TargetKind::midi);
    f.store(config);
    auto& engine = f.make();
    const auto main = f.targets.last(6);

    edit(engine, 6, [](EncoderMapping& m) { m.lock(); });
    f.driver->clearCalls();
    f.scheduler.advance(kRebuildDelay);
    EXPECT_TRUE(main->isStopped());
    EXPECT_EQ(engine.targets().target(6), nullptr);
    EXPECT_EQ(f.driver->takeCalls(), std::vector<std::string>{"restoreSwitchBrightness 6"});

    // Edits of the Shift layer of a locked control send nothing and build nothing.
    f.targets.built.clear();
    edit(engine, 262, [](EncoderMapping& m) {
        m.encoderCC = 100;
        m.onColor = 30;
    });
    f.driver->clearCalls();
    f.scheduler.advance(kRebuildDelay);
    EXPECT_TRUE(f.driver->calls().empty());
    edit(engine, 262, [](EncoderMapping& m) { m.kind = TargetKind::obs; });
    f.scheduler.advance(kRebuildDelay);
    EXPECT_TRUE(f.targets.built.empty());
    EXPECT_EQ(engine.targets().target(262), nullptr);
}

TEST(EngineTargets, ReportsOfAReplacedTargetOrAGoneEngineChangeNothing) {
    ReportingControl control(3);
    auto& f = control.f;
    edit(*f.engine, 3, [](EncoderMapping& m) { m.parameter = "4"; });
    f.scheduler.advance(kRebuildDelay);
    ASSERT_TRUE(control.target->isStopped());
    f.scheduler.advance(0.1);  // the rebuild's own refresh
    auto& feedback = f.engine->layerFeedback();
    f.driver->clearCalls();
    int changes = 0;
    auto connection = f.engine->changed.connect([&] { ++changes; });

    control.target->fireExternalChange(1.0);
    control.target->fireIndicator(true);
    control.target->fireStatus(TargetStatus::error("gone"));
    control.target->fireValueText("+3 dB");
    control.target->fireColor(0.1);
    control.target->fireAlert(true);
    control.target->fireSilenced(true);
    control.target->fireInactive("off");
    f.scheduler.advance(1.0);
    // A replacement of the same kind keeps the value and the on/off state it showed.
    EXPECT_EQ(feedback.value(3), 64);
    EXPECT_EQ(feedback.indicator(3), true);
    EXPECT_EQ(feedback.status(3), std::nullopt);
    EXPECT_EQ(feedback.valueText(3), std::nullopt);
    EXPECT_TRUE(feedback.alertingIDs().empty());
    EXPECT_TRUE(feedback.silencedIDs().empty());
    EXPECT_TRUE(feedback.inactiveReasons().empty());
    EXPECT_TRUE(f.driver->calls().empty());
    EXPECT_EQ(changes, 0);

    const auto current = f.targets.last<RecordingReportingTarget>(3);
    f.engine.reset();
    current->fireExternalChange(1.0);
    current->fireStatus(TargetStatus::info("still here"));
    current->fireValueText("0 dB");
}

TEST(EngineTargets, AStatusIsStoredOnceWhileItsTextAndErrorFlagStayTheSame) {
    EngineFixture f;
    AppConfig config;
    set(config, 9, TargetKind::obs);
    f.store(config);
    auto& engine = f.make();
    int changes = 0;
    auto connection = engine.changed.connect([&] { ++changes; });
    const auto target = f.targets.last(9);

    target->fireStatus(TargetStatus::info("Caf\u00e9"));
    target->fireStatus(TargetStatus::info("Caf\u00e9"));
    target->fireStatus(TargetStatus::info("Cafe\u0301"));  // the same text, decomposed
    EXPECT_EQ(changes, 1);
    target->fireStatus(TargetStatus::error("Caf\u00e9"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(engine.layerFeedback().status(9), TargetStatus::error("Caf\u00e9"));
    target->fireStatus(std::nullopt);
    target->fireStatus(std::nullopt);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(engine.layerFeedback().status(9), std::nullopt);
}

TEST(EngineTargets, AValueTextIsStoredShownAndRefreshesAHiddenLayersSecondValue) {
    EngineFixture f;
    f.targets.make = [](const EncoderMapping&) {
        return std::make_shared<RecordingValueTextTarget>();
    };
    AppConfig config;
    set(config, 3, TargetKind::obs);
    set(config, 259, TargetKind::uaConsole);
    f.store(config);
    auto& engine = f.make();
    f.driver->showsMetersValue = true;
    f.scheduler.advance(1.0);
    f.driver->clearCalls();
    int changes = 0;
    auto connection = engine.changed.connect([&] { ++changes; });
    const auto main = f.targets.last<RecordingValueTextTarget>(3);
    const auto shifted = f.targets.last<RecordingValueTextTarget>(259);

    main->fireValueText("-6 dB");
    main->fireValueText("-6 dB");
    EXPECT_EQ(engine.layerFeedback().valueText(3), "-6 dB");
    EXPECT_EQ(f.driver->takeCalls(), std::vector<std::string>{"valueText 3 -6 dB active"});
    main->fireValueText(std::nullopt);
    EXPECT_EQ(engine.layerFeedback().valueText(3), std::nullopt);
    EXPECT_EQ(f.driver->takeCalls(), std::vector<std::string>{"valueText 3 - active"});
    EXPECT_EQ(changes, 0);  // coalesced
    f.scheduler.advance(0.05);
    EXPECT_EQ(changes, 1);

    shifted->fireValueText("Pan L");
    EXPECT_EQ(f.driver->takeCalls(),
              (std::vector<std::string>{"valueText 259 Pan L inactive", "secondValue 3 -"}));
}

TEST(EngineTargets, OnlyAMainLayerShiftControlShowsTheShiftState) {
    EngineFixture f;
    AppConfig config;
    set(config, 9, TargetKind::obs);
    f.store(config);
    auto& engine = f.make();
    engine.banks().setShifted(true);
    engine.modifyConfig([](AppConfig& c) {
        set(c, 8, TargetKind::shift);
        set(c, 265, TargetKind::shift);
    });
    f.scheduler.advance(kRebuildDelay);
    EXPECT_EQ(engine.layerFeedback().indicator(8), true);
    EXPECT_EQ(engine.layerFeedback().indicator(265), std::nullopt);
    EXPECT_EQ(engine.targets().target(8), nullptr);
    EXPECT_EQ(engine.targets().target(265), nullptr);
}

}  // namespace
}  // namespace veldrin::test::engine_targets_tests
