#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeMidiSystem.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test {

// A device manager over recording drivers of four models, in this order: "Twister" (the main
// controller; further units, a port rule accepting names with "Twister"), "KK", the companion
// plug-in "Plugin" and the web controller "Web" (single units, no port rule). The MIDI engine
// runs on a fake MIDI system; OBS, per-app and linked apps' meters are fakes; time is virtual.
// `make()` builds the manager and runs the jobs it queued.
struct DeviceManagerFixture {
    ManualScheduler scheduler;
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    RecordingTargetFactory targets;
    FakeMeterSources meterSources;  // OBS, per-app and linked apps' meters
    FakeMidiSystem system;
    FakeFileSystem files;
    MidiEngine midi{system, scheduler, scheduler, files};
    std::vector<std::string> announced;  // short names passed to `onEngineAdded`
    std::unique_ptr<DeviceManager> manager;

    static ControllerLayout layout(const std::string& shortName, const std::string& configKey) {
        ControllerLayout layout = ControllerLayout::twister();
        layout.deviceName = shortName + " controller";
        layout.shortName = shortName;
        layout.configKey = configKey;
        return layout;
    }

    static ControllerModel model(const std::string& shortName, const std::string& configKey,
                                 bool hasUnits) {
        return ControllerModel{
            shortName, [=]() -> std::unique_ptr<ControllerDriver> {
                auto driver = std::make_unique<RecordingDriver>(layout(shortName, configKey));
                if (hasUnits) {
                    driver->hasFurtherUnits = true;
                    driver->portMatcher = [](const std::string& name) {
                        return name.find("Twister") != std::string::npos;
                    };
                }
                return driver;
            }};
    }

    static ControllerModels models() {
        return {model("Twister", "VeldrinCore.config.v1", true),
                model("KK", "VeldrinCore.config.kk.v1", false),
                model("Plugin", "VeldrinCore.config.kkPlugin.v1", false),
                model("Web", "VeldrinCore.config.web.v1", false)};
    }

    DeviceManager& make() {
        EngineServices services{scheduler,
                                scheduler,
                                defaults,
                                secrets,
                                targets,
                                [this]() -> std::optional<std::string> {
                                    if (auto error = midi.start()) return error->description();
                                    return std::nullopt;
                                }};
        services.obsMeters = &meterSources.obs;
        services.appAudio = &meterSources.appAudio;
        services.appLink = &meterSources.link;
        manager = DeviceManager::make(models(), std::move(services), midi);
        manager->onEngineAdded = [this](ControlEngine& e) {
            announced.push_back(e.layout().shortName);
        };
        scheduler.runDue();
        return *manager;
    }

    ControlEngine& engine(const std::string& shortName) const {
        for (ControlEngine* e : *manager->engines()) {
            if (e->layout().shortName == shortName) return *e;
        }
        throw std::runtime_error("no engine " + shortName);
    }

    std::vector<std::string> names(const std::vector<ControlEngine*>& engines) const {
        std::vector<std::string> result;
        for (const ControlEngine* e : engines) result.push_back(e->layout().shortName);
        return result;
    }
    std::vector<std::string> engineNames() const { return names(*manager->engines()); }
    std::string current() const { return manager->current().layout().shortName; }

    // Plays the hardware of `shortName` coming or going; the queued re-choice runs at once.
    void connect(const std::string& shortName, bool connected = true) {
        auto& driver = static_cast<RecordingDriver&>(engine(shortName).driver());
        driver.send(ControllerEvent{ControllerEvent::ConnectionChanged{
            connected ? MIDIConnectionState::connected(shortName + " In", shortName + " Out")
                      : MIDIConnectionState::disconnected()}});
        scheduler.runDue();
    }

    void assign(const std::string& shortName, int id, TargetKind kind, bool locked = false) {
        engine(shortName).modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            mapping.kind = kind;
            mapping.isLocked = locked;
            config.setMapping(mapping);
        });
    }

    void storeNetwork(const std::string& configKey, const NetworkSettings& network) {
        AppConfig config;
        config.network = network;
        ConfigurationStorage(defaults, secrets).save(config, configKey);
    }
};

}  // namespace veldrin::test
