#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Support/FakeAppSwitcher.h"
#include "Support/FakeAudioOutputs.h"
#include "Support/FakeKeySender.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeOBSScenes.h"
#include "Support/FakeShortcutRunner.h"
#include "Support/FakeUAMixer.h"
#include "Support/FakeWorkspace.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineConfigChanges.h"
#include "VeldrinCore/Engine/EngineEvents.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test {

// An engine on fakes: a recording driver, recording targets, defaults and secrets in memory,
// and virtual time.
struct EngineFixture {
    ManualScheduler scheduler;
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    RecordingTargetFactory targets;
    FakeShortcutRunner shortcuts;
    FakeWorkspace workspace;
    FakeAppSwitcher appSwitcher;
    FakeKeySender keys;
    FakeAudioOutputs audioOutputs;
    FakeOBSScenes obsScenes;
    SequentialRandomSource random;
    FakeUAMixer uaMixer;
    FakeMeterSources meterSources;
    std::optional<std::string> midiFailure;
    int midiStarts = 0;
    std::function<void()> onMidiStart;  // runs as the engine starts the MIDI engine
    RecordingDriver* driver = nullptr;
    std::unique_ptr<ControlEngine> engine;

    // Changes the services of the engines `make` makes from here on (a test leaves one out).
    std::function<void(EngineServices&)> withServices;

    // Stores `config` under the layout's key, as an earlier run would have.
    void store(const AppConfig& config,
               const std::string& key = std::string(AppConfig::twisterDefaultsKey)) {
        ConfigurationStorage(defaults, secrets).save(config, key);
    }

    // An engine starting from `config` as its stored configuration, without writing and
    // reading it back.
    ControlEngine& make(const AppConfig& config, bool connectsToHardware = true,
                        ControllerLayout layout = ControllerLayout::twister()) {
        return make(connectsToHardware, std::move(layout), &config);
    }

    ControlEngine& make(bool connectsToHardware = true,
                        ControllerLayout layout = ControllerLayout::twister(),
                        const AppConfig* startingConfig = nullptr) {
        auto recording = std::make_unique<RecordingDriver>(std::move(layout));
        driver = recording.get();
        return build(std::move(recording), connectsToHardware, startingConfig);
    }

    // An engine on a driver of the test's own (`driver` is then null).
    ControlEngine& make(std::unique_ptr<ControllerDriver> own, bool connectsToHardware,
                        const AppConfig* startingConfig = nullptr) {
        driver = nullptr;
        return build(std::move(own), connectsToHardware, startingConfig);
    }

    // The engine on `own`; `driver` is already set, so tests can watch it during construction.
    ControlEngine& build(std::unique_ptr<ControllerDriver> own, bool connectsToHardware,
                         const AppConfig* startingConfig) {
        EngineServices services{scheduler,
                                scheduler,
                                defaults,
                                secrets,
                                targets,
                                [this] {
                                    ++midiStarts;
                                    if (onMidiStart) onMidiStart();
                                    return midiFailure;
                                },
                                &shortcuts,
                                &workspace};
        services.appSwitcher = &appSwitcher;
        services.keys = &keys;
        services.audioOutputs = &audioOutputs;
        services.obsScenes = &obsScenes;
        services.random = &random;
        services.uaMixer = &uaMixer;
        services.obsMeters = &meterSources.obs;
        services.live = &meterSources.live;
        services.mackie = &meterSources.mackie;
        services.appLink = &meterSources.link;
        services.appAudio = &meterSources.appAudio;
        services.startingConfig = startingConfig;
        if (withServices) withServices(services);
        engine = std::make_unique<ControlEngine>(std::move(own), connectsToHardware,
                                                 std::move(services));
        return *engine;
    }

    // Assigns `kind` to layer `id` through the configuration, as the inspector does.
    void assign(int id, TargetKind kind) {
        engine->modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            mapping.kind = kind;
            config.setMapping(mapping);
        });
    }
};

}  // namespace veldrin::test
