#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineMeters.h"

namespace veldrin::test::engine_meters_tests {
namespace {

using Calls = std::vector<std::string>;

// A connected controller whose driver shows meters, with the mappings `adjust` sets up.
struct MetersFixture {
    EngineFixture f;
    ControlEngine* engine = nullptr;

    explicit MetersFixture(void (*adjust)(AppConfig&), bool showsMeters = true,
                           ControllerLayout layout = ControllerLayout::twister()) {
        AppConfig config;
        adjust(config);
        engine = &f.make(config, true, std::move(layout));
        f.driver->showsMetersValue = showsMeters;
        f.driver->send(
            ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
        f.driver->clearCalls();
        f.meterSources.calls.clear();
    }

    EngineMeters& meters() { return engine->meters(); }
    Calls sourceCalls() {
        Calls calls = f.meterSources.calls;
        f.meterSources.calls.clear();
        return calls;
    }
    // The mixer calls about meters (the channel's pans are followed too).
    Calls meterCalls() {
        Calls calls;
        for (const auto& call : f.uaMixer.calls) {
            if (call.find("/meters/") != std::string::npos) calls.push_back(call);
        }
        f.uaMixer.calls.clear();
        return calls;
    }
};

EncoderMapping& at(AppConfig& config, int id) {
    return id < AppConfig::slotCount ? config.mappings[static_cast<std::size_t>(id)]
                                     : config.shiftMappings[static_cast<std::size_t>(id - 256)];
}

void obsOnThreeAndLiveOnFive(AppConfig& config) {
    at(config, 3).kind = TargetKind::obs;
    at(config, 3).obsInput = "Mic";
    at(config, 5).kind = TargetKind::live;
    at(config, 5).liveTrack = -1;
    at(config, 5).liveTurn = LiveTurn::volume;
}

constexpr const char* kChannel = "/devices/0/inputs/2";

void uaChannelOnTwo(AppConfig& config) {
    at(config, 2).kind = TargetKind::uaConsole;
    at(config, 2).parameter = kChannel;
}

TEST(EngineMeters, MeterSourceKeysFollowTheMappingsKindAndSettings) {
    MetersFixture x([](AppConfig&) {});
    x.f.meterSources.linkMeters = {"Mixer/Level"};
    struct Case {
        const char* name;
        void (*set)(EncoderMapping&);
        bool appAudio;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"UA channel",
         [](EncoderMapping& m) {
             m.kind = TargetKind::uaConsole;
             m.parameter = "/p";
         },
         false, "/p"},
        {"locked UA channel",
         [](EncoderMapping& m) {
             m.kind = TargetKind::uaConsole;
             m.parameter = "/p";
             m.isLocked = true;
         },
         false, std::nullopt},
        {"UA without channel", [](EncoderMapping& m) { m.kind = TargetKind::uaConsole; }, false,
         std::nullopt},
        {"OBS volume",
         [](EncoderMapping& m) {
             m.kind = TargetKind::obs;
             m.obsInput = "Mic";
             m.obsTurn = OBSTurn::volume;
         },
         false, "obs:Mic"},
        {"OBS scene wheel",
         [](EncoderMapping& m) {
             m.kind = TargetKind::obs;
             m.obsInput = "Mic";
             m.obsTurn = OBSTurn::sceneWheel;
         },
         false, std::nullopt},
        {"OBS mute push",
         [](EncoderMapping& m) {
             m.kind = TargetKind::obs;
             m.obsInput = "Mic";
             m.obsTurn = OBSTurn::none;
             m.obsPush = OBSPush::mute;
         },
         false, "obs:Mic"},
        {"Logic strip",
         [](EncoderMapping& m) {
             m.kind = TargetKind::daw;
             m.dawStrip = 3;
         },
         false, "daw:3"},
        {"Live box track",
         [](EncoderMapping& m) {
             m.kind = TargetKind::live;
             m.liveTrack = -1;
             m.liveTurn = LiveTurn::volume;
         },
         false, "live:-1"},
        {"offered app meter",
         [](EncoderMapping& m) {
             m.kind = TargetKind::appLink;
             m.linkApp = "Mixer";
             m.linkControl = "Level";
         },
         false, "link:Mixer/Level"},
        {"app control that is no meter",
         [](EncoderMapping& m) {
             m.kind = TargetKind::appLink;
             m.linkApp = "Mixer";
             m.linkControl = "Gain";
         },
         false, std::nullopt},
        {"system volume, app audio off",
         [](EncoderMapping& m) { m.kind = TargetKind::systemVolume; }, false, std::nullopt},
        {"system volume", [](EncoderMapping& m) { m.kind = TargetKind::systemVolume; }, true,
         "app:system"},
        {"music volume", [](EncoderMapping& m) { m.kind = TargetKind::appleMusicVolume; }, true,
         "app:music.desktop"},
        {"Spotify volume", [](EncoderMapping& m) { m.kind = TargetKind::spotifyVolume; }, true,
         "app:spotify.desktop"},
        {"Spotify volume, app audio off",
         [](EncoderMapping& m) { m.kind = TargetKind::spotifyVolume; }, false, std::nullopt},
        {"locked system volume",
         [](EncoderMapping& m) {
             m.kind = TargetKind::systemVolume;
             m.isLocked = true;
         },
         true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x.f.defaults.setBool(EngineMeters::appAudioKey, c.appAudio);
        EncoderMapping mapping = EncoderMapping::factoryDefault(0);
        c.set(mapping);
        EXPECT_EQ(x.meters().screenMeterSource(mapping), c.key);
    }
}

TEST(EngineMeters, ADriverWithoutScreensFollowsSourcesOnlyWhileAPageWantsLevels) {
    MetersFixture x(obsOnThreeAndLiveOnFive, false);
    x.meters().updateScreenMeters();
    EXPECT_EQ(x.sourceCalls(), Calls{});
    EXPECT_TRUE(x.engine->meters().screenMeterChannels().empty());

    x.meters().setWantsLevels(true);
    EXPECT_EQ(x.sourceCalls(), (Calls{"subscribe obs:Mic", "subscribe live:-1"}));
    x.f.meterSources.level("obs:Mic", 0.25, 0.5);
    x.f.meterSources.level("live:-1", 0.75);
    EXPECT_EQ(x.f.driver->takeCalls(), (Calls{"meter 3 0.25 0.5", "meter 5 0.75 0.75"}));
    EXPECT_EQ(x.meters().screenMeters(), (std::map<int, double>{{3, 0.5}, {5, 0.75}}));

    x.meters().setWantsLevels(false);
    EXPECT_EQ(x.sourceCalls(), (Calls{"unsubscribe obs:Mic", "unsubscribe live:-1"}));
    EXPECT_EQ(x.f.driver->takeCalls(), (Calls{"meter 3 0 0", "meter 5 0 0"}));
    EXPECT_EQ(x.meters().screenMeters(), (std::map<int, double>{{3, 0}, {5, 0}}));
    EXPECT_EQ(x.f.meterSources.subscriberCount(), 0u);
}

TEST(EngineMeters, SubscriptionsAreReplacedOnlyWhenTheSetOfSourcesChanges) {
    MetersFixture x(obsOnThreeAndLiveOnFive);
    // The connection made them.
    EXPECT_EQ(x.f.meterSources.subscriberCount(), 2u);

    // The same map again, also after an edit that changes no source (the session box
    // request is re-sent with every change).
    x.meters().updateScreenMeters();
    x.meters().updateScreenMeters();
    x.engine->modifyConfig([](AppConfig& c) { at(c, 3).name = "Voice"; });
    EXPECT_EQ(x.sourceCalls(), Calls{"box wanted"});

    // One source changes: every subscription goes, also the one that stays, and the new
    // map's are made afresh; a slot that keeps a source keeps its level meanwhile.
    x.f.meterSources.level("obs:Mic", 0.5, 0.5);
    x.f.driver->clearCalls();
    x.engine->modifyConfig([](AppConfig& c) { at(c, 5).liveTrack = 2; });
    EXPECT_EQ(x.sourceCalls(), (Calls{"unsubscribe obs:Mic", "unsubscribe live:-1",
                                      "subscribe obs:Mic", "subscribe live:2", "box unwanted"}));
    EXPECT_EQ(x.f.driver->takeCalls(), Calls{"controlsChanged"});
    EXPECT_EQ(x.meters().screenMeters().at(3), 0.5);
}

TEST(EngineMeters, AnotherBankDropsTheOldSlotsToZero) {
    MetersFixture x([](AppConfig& c) {
        obsOnThreeAndLiveOnFive(c);
        at(c, 16 + 3).kind = TargetKind::obs;  // bank 1, control 3
        at(c, 16 + 3).obsInput = "Mic";
    });
    x.meters().updateScreenMeters();
    x.f.meterSources.level("obs:Mic", 0.5, 0.5);
    x.sourceCalls();
    x.f.driver->clearCalls();

    x.f.driver->send(ControllerEvent::BankChanged{1});
    x.meters().updateScreenMeters();
    EXPECT_EQ(x.sourceCalls(), (Calls{"unsubscribe obs:Mic", "unsubscribe live:-1",
                                      "subscribe obs:Mic", "box unwanted"}));
    EXPECT_EQ(x.f.driver->takeCalls(), (Calls{"meter 3 0 0", "meter 5 0 0"}));
    EXPECT_EQ(x.engine->meters().screenMeterChannels(),
              (std::map<int, std::string>{{19, "obs:Mic"}}));
    EXPECT_EQ(x.meters().screenMeters(), (std::map<int, double>{{3, 0}, {5, 0}}));

    // A disconnected controller follows nothing.
    x.f.driver->send(ControllerEvent::ConnectionChanged{MIDIConnectionState::disconnected()});
    EXPECT_EQ(x.sourceCalls(), Calls{"unsubscribe obs:Mic"});
}

TEST(EngineMeters, AUAChannelsMetersTurnDecibelsIntoLevels) {
    MetersFixture x(uaChannelOnTwo);
    x.meters().updateScreenMeters();
    const std::string meter0 = std::string(kChannel) + "/meters/0/MeterLevel";
    const std::string meter1 = std::string(kChannel) + "/meters/1/MeterLevel";
    EXPECT_EQ(x.meterCalls(), (Calls{"subscribe " + meter0, "subscribe " + meter1}));

    // Meter 0 alone: the right side shows 0 until meter 1 reports.
    x.f.uaMixer.report(meter0, -38.5);
    EXPECT_EQ(x.f.driver->takeCalls(), Calls{"meter 2 0.5 0"});
    x.f.uaMixer.report(meter0, "loud");  // not a number
    EXPECT_EQ(x.f.driver->takeCalls(), Calls{});

    struct Case {
        double decibels;
        const char* shown;
    };
    for (const auto& c :
         {Case{-77, "meter 2 0.5 0"}, Case{-120, "meter 2 0.5 0"}, Case{0, "meter 2 0.5 1"},
          Case{6, "meter 2 0.5 1"}, Case{-38.5, "meter 2 0.5 0.5"}}) {
        SCOPED_TRACE(c.decibels);
        x.f.uaMixer.report(meter1, c.decibels);
        EXPECT_EQ(x.f.driver->takeCalls(), Calls{c.shown});
    }

    // A channel that is no longer metered drops its late readings.
    const auto oldHandlers = x.f.uaMixer.subscribers;
    x.engine->modifyConfig([](AppConfig& c) { at(c, 2).parameter = "/devices/0/inputs/3"; });
    x.f.driver->clearCalls();
    EXPECT_EQ(x.meterCalls().front(), "unsubscribe " + meter0);
    for (const auto& [id, subscriber] : oldHandlers) {
        if (subscriber.path == meter0) subscriber.handler(Json(0.0));
    }
    EXPECT_EQ(x.f.driver->takeCalls(), Calls{});
}

TEST(EngineMeters, ReadingsAfterTheEngineIsGoneOrForAnotherKeyAreDropped) {
    MetersFixture x(obsOnThreeAndLiveOnFive);
    x.meters().updateScreenMeters();
    auto handlers = x.f.meterSources.subscribers;
    x.engine->modifyConfig([](AppConfig& c) { at(c, 3).obsInput = "Desk"; });
    x.f.driver->clearCalls();
    for (const auto& [id, subscriber] : handlers) {
        if (subscriber.first == "obs:Mic") subscriber.second(1, 1);
    }
    EXPECT_EQ(x.f.driver->takeCalls(), Calls{});

    handlers = x.f.meterSources.subscribers;
    x.f.engine.reset();
    for (const auto& [id, subscriber] : handlers) subscriber.second(1, 1);  // no crash
}

TEST(EngineMeters, AnEngineThatGoesGivesEverySubscriptionBack) {
    MetersFixture x([](AppConfig& c) {
        obsOnThreeAndLiveOnFive(c);
        uaChannelOnTwo(c);
    });
    x.meters().updateScreenMeters();
    ASSERT_EQ(x.f.meterSources.subscriberCount(), 2u);
    ASSERT_GT(x.f.uaMixer.subscriberCount(), 0u);
    x.sourceCalls();

    const void* requester = x.f.engine.get();
    x.f.engine.reset();
    Calls calls = x.sourceCalls();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (Calls{"box unwanted", "unsubscribe live:-1", "unsubscribe obs:Mic"}));
    EXPECT_EQ(x.f.meterSources.boxRequests.back(), std::make_pair(false, requester));
    EXPECT_EQ(x.f.meterSources.subscriberCount(), 0u);
    EXPECT_EQ(x.f.uaMixer.subscriberCount(), 0u) << "meters and pans alike";
}

TEST(EngineMeters, TheWindowIsRefreshedOnlyForChangedLevelsOnScreensThatShowThem) {
    ControllerLayout withScreen = ControllerLayout::twister();
    withScreen.hasSecondDisplay = true;
    struct Case {
        const char* name;
        ControllerLayout layout;
        std::optional<bool> preference;
        int refreshes;
    };
    const Case cases[] = {
        {"second display", withScreen, std::nullopt, 1},
        {"second display, preference off", withScreen, false, 0},
        {"no second display", ControllerLayout::twister(), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MetersFixture x(obsOnThreeAndLiveOnFive, true, c.layout);
        if (c.preference) x.f.defaults.setBool(EngineMeters::windowScreenMetersKey, *c.preference);
        x.meters().updateScreenMeters();
        x.f.scheduler.advance(1);
        int changes = 0;
        auto connection = x.engine->changed.connect([&] { ++changes; });
        x.f.meterSources.level("obs:Mic", 0.25, 0.5);
        x.f.scheduler.advance(0.1);
        x.f.meterSources.level("obs:Mic", 0.5, 0.25);
        x.f.scheduler.advance(0.1);
        EXPECT_EQ(changes, c.refreshes);
        EXPECT_EQ(x.f.driver->takeCalls(), (Calls{"meter 3 0.25 0.5", "meter 3 0.5 0.25"}));
    }
}

TEST(EngineMeters, WindowPreferenceReadsTrueUnlessABooleanSaysOtherwise) {
    InMemoryStore defaults;
    EXPECT_TRUE(EngineMeters::windowShowsScreenMeters(defaults));
    defaults.setInteger(EngineMeters::windowScreenMetersKey, 0);
    EXPECT_TRUE(EngineMeters::windowShowsScreenMeters(defaults));
    defaults.setBool(EngineMeters::windowScreenMetersKey, false);
    EXPECT_FALSE(EngineMeters::windowShowsScreenMeters(defaults));
}

TEST(EngineMeters, TheSessionBoxIsWantedForBoxControlsOfTheShownBankOnEitherLayer) {
    struct Case {
        const char* name;
        void (*adjust)(AppConfig&);
        bool wanted;
    };
    const Case cases[] = {
        {"Shift-layer box page",
         [](AppConfig& c) {
             at(c, 256 + 4).kind = TargetKind::live;
             at(c, 256 + 4).livePush = LivePush::nextBoxPage;
         },
         true},
        {"box track", obsOnThreeAndLiveOnFive, true},
        {"numbered track",
         [](AppConfig& c) {
             at(c, 5).kind = TargetKind::live;
             at(c, 5).liveTrack = 2;
             at(c, 5).liveTurn = LiveTurn::volume;
         },
         false},
        {"box control on another bank",
         [](AppConfig& c) {
             at(c, 16).kind = TargetKind::live;
             at(c, 16).livePush = LivePush::boxLeft;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MetersFixture x(c.adjust);
        x.meters().updateLiveBox();
        ASSERT_FALSE(x.f.meterSources.boxRequests.empty());
        EXPECT_EQ(x.f.meterSources.boxRequests.back(),
                  std::make_pair(c.wanted, static_cast<const void*>(x.engine)));
    }
}

}  // namespace
}  // namespace veldrin::test::engine_meters_tests
