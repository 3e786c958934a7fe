#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineMeters.h"

namespace veldrin::test::device_manager_tests {
namespace {

using Names = std::vector<std::string>;

const Names kAll{"Twister", "KK", "Plugin", "Web"};
const Names kOffered{"Twister", "KK", "Web"};  // every engine but the companion plug-in's

TEST(DeviceManager, WithoutModelsThereIsNoManager) {
    DeviceManagerFixture f;
    EngineServices services{f.scheduler, f.scheduler, f.defaults, f.secrets, f.targets, {}};
    EXPECT_EQ(DeviceManager::make({}, services, f.midi), nullptr);
}

TEST(DeviceManager, FirstLaunchOffersEveryEngineButThePluginAndLooksAtTheMain) {
    DeviceManagerFixture f;
    auto& manager = f.make();

    EXPECT_EQ(f.engineNames(), kAll);
    EXPECT_EQ(&manager.main(), manager.engines()->front());
    EXPECT_EQ(f.current(), "Twister");
    EXPECT_EQ(f.names(manager.available()), kOffered);
    EXPECT_EQ(f.names(manager.panelDevices()), kOffered);
    for (ControlEngine* engine : *manager.engines()) {
        EXPECT_TRUE(engine->connectsToHardware());
        const auto& calls = static_cast<RecordingDriver&>(engine->driver()).calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "start"), calls.end());
    }
    EXPECT_TRUE(f.midi.isStarted());
    EXPECT_FALSE(f.defaults.contains("Veldrin.currentDevice"));
}

TEST(DeviceManager, TheStoredChoiceIsRestoredAmongTheOfferedEngines) {
    struct Case {
        const char* stored;
        const char* current;
    };
    for (const Case& c : {Case{"KK", "KK"}, Case{"Web", "Web"},
                          Case{"Plugin", "Twister"},  // not offered while nothing qualifies
                          Case{"Nothing", "Twister"}}) {
        DeviceManagerFixture f;
        f.defaults.setString("Veldrin.currentDevice", c.stored);
        f.make();
        EXPECT_EQ(f.current(), c.current) << c.stored;
    }
}

TEST(DeviceManager, OfferedEnginesAreTheConnectedOrAssignedOnes) {
    DeviceManagerFixture f;
    auto& manager = f.make();

    // Only locked mappings: not a reason to offer the engine.
    f.assign("KK", 2, TargetKind::obs, true);
    EXPECT_EQ(f.names(manager.available()), kOffered);

    f.assign("Web", 5, TargetKind::obs);
    EXPECT_EQ(f.names(manager.available()), Names{"Web"});
    f.connect("Plugin");
    EXPECT_EQ(f.names(manager.available()), (Names{"Plugin", "Web"}));
    // While anything is connected the panel lists only connected engines.
    EXPECT_EQ(f.names(manager.panelDevices()), Names{"Plugin"});

    manager.setWindowVisible(f.engine("Plugin"), true);
    EXPECT_TRUE(manager.panelDevices().empty());
}

TEST(DeviceManager, SelectingStoresTheChoiceOtherAssignmentsDoNot) {
    DeviceManagerFixture f;
    auto& manager = f.make();

    manager.select(f.engine("KK"));
    EXPECT_EQ(f.current(), "KK");
    EXPECT_EQ(f.defaults.stringValue("Veldrin.currentDevice"), "KK");

    manager.setCurrent(f.engine("Web"));
    EXPECT_EQ(f.current(), "Web");
    EXPECT_EQ(f.defaults.stringValue("Veldrin.currentDevice"), "KK");
}

TEST(DeviceManager, OwnWindowsMoveTheCurrentEngineAndBringTheStoredChoiceBack) {
    DeviceManagerFixture f;
    auto& manager = f.make();
    manager.select(f.engine("KK"));

    manager.setWindowVisible(f.engine("KK"), true);
    EXPECT_TRUE(manager.hasOwnWindow(f.engine("KK")));
    EXPECT_EQ(f.current(), "Twister");  // the first engine the panel still lists
    EXPECT_EQ(f.defaults.stringValue("Veldrin.currentDevice"), "KK");

    manager.setWindowVisible(f.engine("KK"), false);
    EXPECT_FALSE(manager.hasOwnWindow(f.engine("KK")));
    EXPECT_EQ(f.current(), "KK");

    // With nothing else in the panel, the current engine stays.
    f.connect("Web");
    manager.setCurrent(f.engine("Web"));
    manager.setWindowVisible(f.engine("Web"), true);
    EXPECT_EQ(f.current(), "Web");
}

TEST(DeviceManager, OnlyTheCurrentEngineInTheOpenPanelAndOwnWindowsAreOnScreen) {
    DeviceManagerFixture f;
    auto& manager = f.make();
    const auto visible = [&] {
        Names names;
        for (ControlEngine* e : *manager.engines()) {
            if (e->isUIVisible()) names.push_back(e->layout().shortName);
        }
        return names;
    };

    EXPECT_EQ(visible(), Names{"Twister"});
    manager.setWindowVisible(f.engine("Web"), true);
    EXPECT_EQ(visible(), (Names{"Twister", "Web"}));
    manager.setPanelVisible(false);
    EXPECT_EQ(visible(), Names{"Web"});
    manager.setWindowVisible(f.engine("Web"), false);
    EXPECT_EQ(visible(), Names{});
    manager.setPanelVisible(true);
    manager.setCurrent(f.engine("KK"));
    EXPECT_EQ(visible(), Names{"KK"});
}

TEST(DeviceManager, EveryEngineTakesTheMainEnginesConnectionSettingsWithoutUndo) {
    DeviceManagerFixture f;
    NetworkSettings stale;
    stale.obsHost = "old.local";
    stale.obsPassword = "old";
    f.storeNetwork("VeldrinCore.config.kk.v1", stale);
    auto& manager = f.make();

    ControlEngine& kk = f.engine("KK");
    EXPECT_EQ(kk.config().network, manager.main().config().network);
    EXPECT_FALSE(kk.canUndo());
    // Stored as well (within 0.5 s): a later launch reads the main engine's settings.
    f.scheduler.advance(0.5);
    EXPECT_EQ(ConfigurationStorage(f.defaults, f.secrets).load("VeldrinCore.config.kk.v1").network,
              manager.main().config().network);

    manager.main().modifyConfig([](AppConfig& c) {
        c.network.hueBridgeHost = "bridge.local";
        c.network.hueAppKey = "key";
    });
    EXPECT_NE(kk.config().network, manager.main().config().network);  // in a later job
    f.scheduler.runDue();
    for (ControlEngine* engine : *manager.engines()) {
        EXPECT_EQ(engine->config().network, manager.main().config().network);
        if (engine != &manager.main()) {
            EXPECT_FALSE(engine->canUndo());
        }
    }

    // Another engine is no source: its change is copied nowhere and replaced at the main
    // engine's next change.
    kk.modifyConfig([](AppConfig& c) { c.network.obsHost = "kk.local"; });
    f.scheduler.runDue();
    EXPECT_EQ(f.engine("Web").config().network.obsHost, "");
    manager.main().modifyConfig([](AppConfig& c) { c.network.obsPort = 4455; });
    f.scheduler.runDue();
    EXPECT_EQ(kk.config().network, manager.main().config().network);
}

TEST(DeviceManager, StoredUnitCountsRestoreUnitsOnlyForModelsWithAPortRule) {
    DeviceManagerFixture f;
    f.defaults.setInteger("VeldrinCore.device.Twister.instances", 3);
    f.defaults.setInteger("VeldrinCore.device.KK.instances", 2);
    f.defaults.setString("Veldrin.currentDevice", "Twister 2");
    NetworkSettings shared;
    shared.obsHost = "studio.local";
    f.storeNetwork("VeldrinCore.config.v1", shared);
    auto& manager = f.make();

    EXPECT_EQ(f.engineNames(), (Names{"Twister", "KK", "Plugin", "Web", "Twister 2", "Twister 3"}));
    EXPECT_TRUE(f.announced.empty());
    EXPECT_EQ(f.engine("Twister 3").layout().configKey, "VeldrinCore.config.v1.3");
    EXPECT_EQ(f.engine("Twister 2").config().network, shared);
    // Units come after the choice is restored: the stored unit is not current yet...
    EXPECT_EQ(f.current(), "Twister");
    // ...until it connects.
    f.connect("KK");
    f.connect("Twister 2");
    EXPECT_EQ(f.current(), "Twister 2");
    EXPECT_EQ(manager.engines()->size(), 6u);
}

TEST(DeviceManager, AnAbsurdStoredUnitCountIsCapped) {
    DeviceManagerFixture f;
    f.defaults.setInteger("VeldrinCore.device.Twister.instances", 1'000'000'000);
    auto& manager = f.make();
    EXPECT_EQ(manager.engines()->size(), 3u + DeviceManager::kMaxUnits);
}

// Re-choosing the current engine as controllers come and go.

TEST(DeviceManagerConnections, TheStoredChoiceWinsWhileConnected) {
    DeviceManagerFixture f;
    f.defaults.setInteger("VeldrinCore.device.Twister.instances", 2);
    f.defaults.setString("Veldrin.currentDevice", "Twister 2");
    f.make();

    f.connect("Twister 2");
    EXPECT_EQ(f.current(), "Twister 2");
    f.connect("Twister");
    f.connect("KK");
    EXPECT_EQ(f.current(), "Twister 2");

    // It disconnects: the first connected engine of the panel, the choice kept...
    f.connect("Twister 2", false);
    EXPECT_EQ(f.current(), "Twister");
    EXPECT_EQ(f.defaults.stringValue("Veldrin.currentDevice"), "Twister 2");
    // ...and it comes back when it reconnects.
    f.connect("Twister 2");
    EXPECT_EQ(f.current(), "Twister 2");
}

TEST(DeviceManagerConnections, AConnectedCurrentEngineStaysWithoutAStoredChoice) {
    DeviceManagerFixture f;
    auto& manager = f.make();
    f.connect("KK");
    EXPECT_EQ(f.current(), "KK");
    f.connect("Twister");
    EXPECT_EQ(f.current(), "KK");
    EXPECT_TRUE(manager.isAnyControllerConnected());
}

TEST(DeviceManagerConnections, ThePluginIsPassedOverUnlessItIsAllThereIsOrTheChoice) {
    {
        DeviceManagerFixture f;
        auto& manager = f.make();
        f.connect("Plugin");
        EXPECT_EQ(f.current(), "Plugin");  // the panel lists only it
        EXPECT_FALSE(manager.isAnyControllerConnected());
        f.connect("Web");
        EXPECT_EQ(f.current(), "Plugin");  // connected and listed: stays
    }
    {
        DeviceManagerFixture f;
        auto& manager = f.make();
        f.connect("Plugin");
        manager.setCurrent(f.engine("Twister"));
        f.connect("Web");
        EXPECT_EQ(f.current(), "Web");
    }
    {
        DeviceManagerFixture f;
        f.defaults.setString("Veldrin.currentDevice", "Plugin");
        f.make();
        f.connect("Web");
        f.connect("Plugin");
        EXPECT_EQ(f.current(), "Plugin");
    }
}

TEST(DeviceManagerConnections, WithNothingConnectedAnUnlistedCurrentEngineMovesToThePanel) {
    DeviceManagerFixture f;
    auto& manager = f.make();
    manager.setWindowVisible(f.engine("Twister"), true);
    manager.setWindowVisible(f.engine("KK"), true);
    manager.setCurrent(f.engine("KK"));  // shown in its own window, not in the panel

    // A controller comes and goes before the queued re-choices run: they see nothing
    // connected, and the panel's first engine becomes current.
    auto& web = static_cast<RecordingDriver&>(f.engine("Web").driver());
    web.send(ControllerEvent{ControllerEvent::ConnectionChanged{
        MIDIConnectionState::connected("Web In", std::nullopt)}});
    web.send(ControllerEvent{ControllerEvent::ConnectionChanged{MIDIConnectionState()}});
    f.scheduler.runDue();
    EXPECT_EQ(f.current(), "Web");
}

// Units plugged in while the app runs.

TEST(DeviceManagerUnits, ASecondTwisterAddsOneUnitAndStoresTheCount) {
    DeviceManagerFixture f;
    f.system.addDevice("Midi Fighter Twister", 1001);
    auto& manager = f.make();
    EXPECT_EQ(manager.engines()->size(), 4u);

    const auto second = f.system.addDevice("Midi Fighter Twister", 1002);
    f.system.notify();
    f.scheduler.runDue();
    EXPECT_EQ(f.engineNames(), (Names{"Twister", "KK", "Plugin", "Web", "Twister 2"}));
    EXPECT_EQ(f.announced, Names{"Twister 2"});
    EXPECT_EQ(f.defaults.integerValue("VeldrinCore.device.Twister.instances"), 2);

    // Unplugging leaves the engine and the count.
    f.system.unplug(second);
    f.system.notify();
    f.scheduler.runDue();
    EXPECT_EQ(manager.engines()->size(), 5u);
    EXPECT_EQ(f.defaults.integerValue("VeldrinCore.device.Twister.instances"), 2);
}

TEST(DeviceManagerUnits, ThreeTwistersAtLaunchAddUnitsTwoAndThreeInOrder) {
    DeviceManagerFixture f;
    for (int id : {1, 2, 3}) f.system.addDevice("Midi Fighter Twister", id);
    f.make();
    EXPECT_EQ(f.engineNames(), (Names{"Twister", "KK", "Plugin", "Web", "Twister 2", "Twister 3"}));
    EXPECT_EQ(f.announced, (Names{"Twister 2", "Twister 3"}));
    EXPECT_EQ(f.defaults.integerValue("VeldrinCore.device.Twister.instances"), 3);

    // The scans the units queued add nothing more.
    f.system.notify();
    f.scheduler.runDue();
    EXPECT_EQ(f.engineNames().size(), 6u);
}

TEST(DeviceManagerUnits, ModelsWithoutAPortRuleNeverGetUnits) {
    DeviceManagerFixture f;
    f.system.addDevice("KK", 1);
    f.system.addDevice("KK", 2);
    f.make();
    EXPECT_EQ(f.engineNames(), kAll);
    EXPECT_FALSE(f.defaults.contains("VeldrinCore.device.KK.instances"));
}

TEST(DeviceManagerUnits, NothingRunsAfterTheManagerIsGone) {
    DeviceManagerFixture f;
    f.make();
    f.system.addDevice("Midi Fighter Twister", 1);
    f.system.addDevice("Midi Fighter Twister", 2);
    f.system.notify();
    f.manager.reset();
    f.scheduler.runDue();
    EXPECT_TRUE(f.announced.empty());
}

TEST(DeviceManager, MeterSourceChangesRenewEveryEnginesMeters) {
    struct Case {
        const char* name;
        std::function<void(DeviceManagerFixture&)> change;
        std::string screenSubscription;
    };
    const Case cases[] = {
        {"per-app meters switched on",
         [](DeviceManagerFixture& f) {
             f.defaults.setBool(EngineMeters::appAudioKey, true);
             f.meterSources.appAudio.enabledChanged();
         },
         "subscribe app:system"},
        {"a linked app offers a new meter",
         [](DeviceManagerFixture& f) {
             f.meterSources.linkMeters.insert("App/Level");
             f.meterSources.link.metersChanged();
         },
         "subscribe link:App/Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceManagerFixture f;
        f.make();
        // The Twister shows an OBS input's level on its ring; the KK's screen shows levels of
        // the system volume and of a linked app's control, neither of which is a source yet.
        f.engine("Twister").modifyConfig([](AppConfig& config) {
            config.mappings[3].kind = TargetKind::obs;
            config.mappings[3].obsInput = "Mic";
        });
        f.engine("Twister").banks().setMeterView(true);
        f.engine("KK").modifyConfig([](AppConfig& config) {
            config.mappings[0].kind = TargetKind::systemVolume;
            config.mappings[1].kind = TargetKind::appLink;
            config.mappings[1].linkApp = "App";
            config.mappings[1].linkControl = "Level";
        });
        f.connect("KK");
        f.engine("KK").meters().setWantsLevels(true);
        EXPECT_EQ(f.meterSources.calls, Names{"subscribe obs:Mic"});
        f.meterSources.calls.clear();

        c.change(f);
        EXPECT_EQ(f.meterSources.calls,
                  (Names{"unsubscribe obs:Mic", "subscribe obs:Mic", c.screenSubscription}));
        EXPECT_TRUE(f.engine("Twister").banks().isMeterView());

        // The notifications outlive the manager; they then reach no engine.
        f.manager.reset();
        f.meterSources.calls.clear();
        f.meterSources.appAudio.enabledChanged();
        f.meterSources.link.metersChanged();
        EXPECT_EQ(f.meterSources.calls, Names{});
    }
}

TEST(DeviceManager, TheMidiLogFlagFollowsStartAndStop) {
    DeviceManagerFixture f;
    auto& manager = f.make();

    EXPECT_EQ(manager.stopMIDILog(), std::nullopt);
    EXPECT_FALSE(*manager.isLoggingMIDI());

    const auto path = manager.startMIDILog();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(*manager.isLoggingMIDI());
    EXPECT_EQ(manager.stopMIDILog(), path);
    EXPECT_FALSE(*manager.isLoggingMIDI());

    f.files.failCreating = true;
    EXPECT_EQ(manager.startMIDILog(), std::nullopt);
    EXPECT_FALSE(*manager.isLoggingMIDI());
}

}  // namespace
}  // namespace veldrin::test::device_manager_tests
