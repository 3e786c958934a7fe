// What the other controllers send: the first input byte picks an SL MkIII, a Komplete Kontrol
// keyboard, an LPD8 (described, with its program editor reading its memory) or a described
// nanoKONTROL2; the rest are records of a kind byte and then either a SysEx body (kind with the
// high bit: a length byte and the body) or a channel message (kind and channel, number,
// value). Bit 0x40 of the kind byte sends on the device's second port. Nothing crashes, and the
// LPD8's programs read are whole dumps under their own numbers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "FuzzCheck.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeWorkspace.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/ScreenHost.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/KompleteKontrol/KompleteKontrolDriver.h"
#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Drivers/SLMkIII/SLMkIIIDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"

using namespace veldrin;

namespace {

constexpr std::string_view kLPD8 = R"({
  "name": "Akai LPD8", "shortName": "LPD8", "match": ["LPD8"], "hardware": "akai-lpd8",
  "channel": 1, "columns": 8,
  "controls": [{"type": "pad", "count": 8, "note": 36}, {"type": "knob", "count": 8, "cc": 1}]
})";

constexpr std::string_view kNanoKontrol = R"({
  "name": "Korg nanoKONTROL2", "shortName": "nanoKONTROL2", "match": ["nanoKONTROL2"],
  "channel": 1, "columns": 8,
  "controls": [
    {"type": "knob", "count": 8, "cc": 16},
    {"type": "button", "count": 8, "cc": 32, "label": "S"},
    {"type": "fader", "count": 8, "cc": 0}
  ],
  "pairs": {"turns": "Knob", "presses": "S", "name": "Press each knob with its S button"}
})";

struct World {
    test::FakeMidiSystem midi;
    test::ManualScheduler scheduler;
    test::FakeFileSystem files;
    test::InMemoryStore defaults;
    test::FakeWorkspace workspace;
    test::ScreenHost host;
    MidiEngine engine{midi, scheduler, scheduler, files};
    MidiObjectRef first = 0;
    MidiObjectRef second = 0;
    std::unique_ptr<ControllerDriver> driver;
    std::shared_ptr<LPD8Hardware> lpd8;
};

// Plugs in the controller `choice` picks and starts its driver; false when it didn't start.
bool setUp(World& world, int choice) {
    auto& midi = world.midi;
    switch (choice) {
        case 0: {
            const auto device =
                midi.addDevice("Novation SL MkIII", 3003, true, true, "Novation SL MkIII MIDI 1");
            midi.addEntity(device, "Novation SL MkIII MIDI 2", true, true);
            world.driver = std::make_unique<SLMkIIIDriver>(
                SLMkIIIDriverServices{world.engine, world.scheduler, world.workspace});
            break;
        }
        case 1: {
            const auto device = midi.addDevice("KOMPLETE KONTROL S61 MK2", 5150, true, true,
                                               "KOMPLETE KONTROL S61 MK2 MIDI 1");
            midi.addEntity(device, "KOMPLETE KONTROL S61 MK2 MIDI 2", true, true);
            world.driver = std::make_unique<KompleteKontrolDriver>(KompleteKontrolDriverServices{
                world.engine, world.scheduler, world.scheduler, world.workspace});
            break;
        }
        default: {
            const bool isLPD8 = choice == 2;
            midi.addDevice(isLPD8 ? "LPD8" : "nanoKONTROL2", 9001, true, true,
                           isLPD8 ? "LPD8" : "nanoKONTROL2");
            auto driver = std::make_unique<ProfileDriver>(
                ResolvedProfile(deviceprofile::decode(isLPD8 ? kLPD8 : kNanoKontrol), false), 1,
                ProfileDriverServices{world.engine, world.scheduler, world.scheduler,
                                      world.defaults});
            world.lpd8 = driver->hardware();
            world.driver = std::move(driver);
            break;
        }
    }
    world.driver->setHost(&world.host);
    world.driver->start();
    if (world.engine.start()) return false;
    world.first = midi.sourceNamed(choice == 0   ? "Novation SL MkIII MIDI 1"
                                   : choice == 1 ? "KOMPLETE KONTROL S61 MK2 MIDI 1"
                                   : choice == 2 ? "LPD8"
                                                 : "nanoKONTROL2");
    world.second = choice == 0   ? midi.sourceNamed("Novation SL MkIII MIDI 2")
                   : choice == 1 ? midi.sourceNamed("KOMPLETE KONTROL S61 MK2 MIDI 2")
                                 : world.first;
    if (world.lpd8) (void)world.lpd8->readAll();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    World world;
    if (!setUp(world, data[0] % 4)) return 0;
    world.scheduler.advance(0.3);

    std::size_t at = 1;
    while (at + 1 < size) {
        const std::uint8_t kind = data[at++];
        const MidiObjectRef source = (kind & 0x40) ? world.second : world.first;
        if (kind & 0x80) {
            const std::size_t wanted = data[at++];
            const std::size_t length = std::min(wanted, size - at);
            const std::span<const std::uint8_t> body(data + at, length);
            at += length;
            world.midi.injectSysEx(source, body);
        } else if (at + 3 <= size) {
            const MIDIMessage message{static_cast<MIDIMessage::Kind>(data[at] % 4),
                                      static_cast<std::uint8_t>(data[at] >> 4),
                                      static_cast<std::uint8_t>(data[at + 1] & 0x7F),
                                      static_cast<std::uint8_t>(data[at + 2] & 0x7F)};
            at += 3;
            world.midi.inject(source, message);
        } else {
            break;
        }
        world.scheduler.advance(0.05);
    }
    world.scheduler.advance(10);
    if (world.lpd8) {
        for (const auto& [number, program] : *world.lpd8->programs) {
            FUZZ_CHECK(program.number == number);
            FUZZ_CHECK(program.bytes.size() == LPD8Hardware::kDataBytes);
        }
    }
    world.driver->stop();
    return 0;
}
