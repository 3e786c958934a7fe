#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeMidiSystem.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test {

// What the web server is exercised with: a Twister on a recording driver (short name "Twister",
// the main controller) and the real web controller, over fake MIDI, stores and targets, on
// `SchedulerType` (virtual time or the real event loop). The web server and its listener belong
// to the fixture built on this, so that they go before the controllers.
template <typename SchedulerType>
struct WebControllersRig {
    SchedulerType scheduler;
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    RecordingTargetFactory targets;
    FakeMeterSources meterSources;
    FakeMidiSystem system;
    FakeFileSystem files;
    MidiEngine midi{system, scheduler, scheduler, files};
    SequentialRandomSource random;
    std::unique_ptr<DeviceManager> devices;

    // Makes the two controllers; a fixture sets its defaults first.
    void makeControllers() {
        ControllerModels models{
            {"Twister",
             [] {
                 ControllerLayout layout = ControllerLayout::twister();
                 layout.shortName = "Twister";
                 return std::make_unique<RecordingDriver>(layout);
             }},
            {"Web Controller", [] { return std::make_unique<WebControllerDriver>(); }}};
        EngineServices services{scheduler, scheduler, defaults,
                                secrets,   targets,   [] { return std::optional<std::string>(); }};
        services.obsMeters = &meterSources.obs;
        devices = DeviceManager::make(models, std::move(services), midi);
    }

    ControlEngine& engine(const std::string& shortName) {
        if (ControlEngine* e = devices->engineNamed(shortName)) return *e;
        throw std::runtime_error("no engine " + shortName);
    }
    ControlEngine& twister() { return engine("Twister"); }
    ControlEngine& web() { return engine("Web Controller"); }
    RecordingDriver& twisterDriver() { return static_cast<RecordingDriver&>(twister().driver()); }
};

}  // namespace veldrin::test
