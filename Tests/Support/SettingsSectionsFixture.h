#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeOBSServer.h"
#include "Support/FakeSocketFactory.h"
#include "Support/FakeWebSocketClient.h"
#include "Support/FakeWorkspace.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"
#include "VeldrinCore/Targets/Live/LiveScriptInstaller.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"

namespace veldrin::test {

// What the target settings sections work on, all on fakes in virtual time: a device manager
// over recording drivers, the Mackie Control emulation, the app's virtual MIDI port, the Live
// link with its script installer, the OBS client with a fake obs-websocket server and the
// RadioRA 2 client. Every controller is connected once made. The peers (Logic Pro, Live's script,
// OBS, the repeater) are played by the helpers below, through the same inputs the real ones use.
struct SettingsSectionsFixture {
    static constexpr const char* kBundledScript = "/usr/share/veldrin/Ableton/Veldrin";
    static constexpr const char* kScriptFolder =
        "/home/user/Music/Ableton/User Library/Remote Scripts/Veldrin";
    static constexpr const char* kOBSConfigFolder = "/home/user/.config/obs-studio";
    static constexpr const char* kOBSConfigJson =
        "/home/user/.config/obs-studio/plugin_config/obs-websocket/config.json";

    // A controller model of recording drivers with `layout`.
    static ControllerModel controllerModel(ControllerLayout layout) {
        const std::string name = layout.shortName;
        return ControllerModel{name, [layout]() -> std::unique_ptr<ControllerDriver> {
                                   return std::make_unique<RecordingDriver>(layout);
                               }};
    }

    // 2 banks of 16: twelve knobs, then four pads.
    static ControllerLayout padsLayout() {
        ControllerLayout layout;
        layout.deviceName = "Pad Station";
        layout.shortName = "Pads";
        layout.bankCount = 2;
        layout.controlsPerBank = 16;
        layout.columns = 4;
        layout.controlKinds = std::vector<ControlKind>(12, ControlKind::knob);
        layout.controlKinds.insert(layout.controlKinds.end(), 4, ControlKind::pad);
        layout.configKey = "VeldrinCore.config.pads.v1";
        return layout;
    }

    // One bank of eight knobs.
    static ControllerLayout soloLayout() {
        ControllerLayout layout;
        layout.deviceName = "Eight Knobs";
        layout.shortName = "Solo";
        layout.bankCount = 1;
        layout.controlsPerBank = 8;
        layout.columns = 8;
        layout.controlKinds = std::vector<ControlKind>(8, ControlKind::knob);
        layout.configKey = "VeldrinCore.config.solo.v1";
        return layout;
    }

    static ControllerLayout pluginLayout() {
        ControllerLayout layout = soloLayout();
        layout.deviceName = "Komplete Kontrol Plug-in";
        layout.shortName = "Plugin";
        layout.configKey = "VeldrinCore.config.kkPlugin.v1";
        return layout;
    }

    // The Midi Fighter Twister (main), the pad controller, the single-bank one and the
    // companion plug-in, in this order.
    static ControllerModels models() {
        return {controllerModel(ControllerLayout::twister()), controllerModel(padsLayout()),
                controllerModel(soloLayout()), controllerModel(pluginLayout())};
    }

    DeviceManager& make(const ControllerModels& controllerModels = models()) {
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
        devices = DeviceManager::make(controllerModels, std::move(services), midi);
        scheduler.runDue();
        // Every controller plugged in, so each is offered whatever it has mapped.
        for (ControlEngine* engine : *devices->engines()) connect(*engine);
        return *devices;
    }

    // The controller's hardware coming or going; the device manager's follow-up runs at once.
    void connect(ControlEngine& engine, bool connected = true) {
        const std::string name = engine.layout().shortName;
        auto& driver = static_cast<RecordingDriver&>(engine.driver());
        driver.send(ControllerEvent{ControllerEvent::ConnectionChanged{
            connected ? MIDIConnectionState::connected(name + " In", name + " Out")
                      : MIDIConnectionState::disconnected()}});
        scheduler.runDue();
    }

    ControlEngine& engine(const std::string& shortName) const {
        for (ControlEngine* e : *devices->engines()) {
            if (e->layout().shortName == shortName) return *e;
        }
        throw std::runtime_error("no engine " + shortName);
    }

    // Logic Pro writes the strip names of `unit` (0: the main unit) on its display, which
    // also brings the unit online. Names longer than 7 characters are cut by the display.
    void logicNames(int unit, const std::vector<std::string>& names) {
        // F0 00 00 66 14|15 12 <offset> <text> F7: display text for a Mackie Control (XT).
        std::vector<std::uint8_t> body{
            0x00, 0x00, 0x66, static_cast<std::uint8_t>(unit == 0 ? 0x14 : 0x15), 0x12, 0x00};
        for (std::size_t strip = 0; strip < 8; ++strip) {
            std::string cell = strip < names.size() ? names[strip] : "";
            cell.resize(7, ' ');
            body.insert(body.end(), cell.begin(), cell.end());
        }
        mackie.surface(unit).receivedSysEx(body);
    }
    // Logic Pro lights the main unit's assignment LED of `assignment`.
    void logicLights(MackieSurface::Assignment assignment) {
        const std::uint8_t note = static_cast<std::uint8_t>(assignment);
        const std::vector<std::uint8_t> message{0x90, note, 0x7F};
        mackie.mainSurface().received(message);
    }

    // Live's script reports `message`; the first report connects the link (while used).
    void liveReports(const Json& message) { live.received(message.dump()); }

    // The app's own copy of Live's script, as an installation carries it.
    void bundleScript(const std::string& version = "# version 2\n") {
        files.write(std::string(kBundledScript) + "/__init__.py",
                    "from .Veldrin import create_instance\n");
        files.write(std::string(kBundledScript) + "/Veldrin.py", version);
    }

    // obs-websocket's own configuration file on this computer.
    void writeOBSOwnSettings(bool enabled, int port, const std::string& password) {
        files.write(kOBSConfigJson, Json{{"server_enabled", enabled},
                                         {"server_port", port},
                                         {"auth_required", !password.empty()},
                                         {"server_password", password}}
                                        .dump());
    }
    void installOBS() { workspace.names[OBSClient::kApplicationIdentifier] = "OBS Studio"; }

    ManualScheduler scheduler;
    InMemoryStore defaults;
    InMemorySecretStore secrets;
    RecordingTargetFactory targets;
    FakeMeterSources meterSources;
    FakeMidiSystem controllerMidi;
    FakeFileSystem files;
    MidiEngine midi{controllerMidi, scheduler, scheduler, files};
    std::unique_ptr<DeviceManager> devices;

    FakeMidiSystem mackieMidi;
    MackieControl mackie{{mackieMidi, scheduler, defaults}};

    FakeMidiSystem virtualMidi;
    SequentialRandomSource random;
    VirtualMIDIPort virtualPort{virtualMidi, defaults, random};

    FakeSocketFactory sockets{scheduler};
    AbletonLive live{{sockets, scheduler, scheduler}};
    LiveScriptInstaller script{files, std::string(kBundledScript), kScriptFolder};

    FakeWebSocketClient webSockets;
    FakeWorkspace workspace;
    OBSClient obs{
        OBSClient::Services{webSockets, scheduler, files, &workspace, {kOBSConfigFolder}}};
    FakeOBSServer obsServer{webSockets};

    FakeHttpClient http{scheduler};
    RadioRA2 radioRA2{{sockets, http, scheduler, RadioRA2FactoryLogin{}, ""}};
};

}  // namespace veldrin::test
