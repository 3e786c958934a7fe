#pragma once

#include <memory>
#include <string_view>

#include "Support/EngineFixture.h"
#include "Support/FakeAutoMapSources.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test {

// Engines to share from and import into: a Midi Fighter Twister on a recording driver (the
// engine fixture), or a described controller on its generic driver. The UA Console catalogue
// and OBS's scenes are the lists `sources` holds.
struct SharingFixture : EngineFixture {
    FakeAutoMapSources sources;
    FakeMidiSystem midiSystem;
    FakeFileSystem files;
    MidiEngine midi{midiSystem, scheduler, scheduler, files};

    // The engine of unit `instance` of the controller that `description` describes.
    ControlEngine& makeDescribed(std::string_view description, int instance = 1) {
        auto generic = std::make_unique<ProfileDriver>(
            ResolvedProfile(deviceprofile::decode(description), false), instance,
            ProfileDriverServices{midi, scheduler, scheduler, defaults});
        EngineServices services{scheduler, scheduler, defaults,
                                secrets,   targets,   [] { return std::optional<std::string>(); }};
        services.random = &random;
        engine = std::make_unique<ControlEngine>(std::move(generic), false, std::move(services));
        return *engine;
    }

    static UAChannel channel(std::string path, std::string name) {
        UAChannel result;
        result.path = std::move(path);
        result.name = std::move(name);
        return result;
    }

    void edit(int id, const std::function<void(EncoderMapping&)>& change) {
        engine->modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            change(mapping);
            config.setMapping(mapping);
        });
    }
};

// A pad controller with two banks of four pads and a fader.
inline constexpr const char* kPadBox = R"({
    "name": "Pad Box", "shortName": "PadBox", "match": ["Pad Box"],
    "banks": [
        {"name": "A", "controls": [{"type": "pad", "count": 4, "note": 36},
                                   {"type": "fader", "cc": 7, "label": "Volume"}]},
        {"name": "B", "controls": [{"type": "pad", "count": 4, "note": 44},
                                   {"type": "fader", "cc": 8, "label": "Volume"}]}
    ]})";

}  // namespace veldrin::test
