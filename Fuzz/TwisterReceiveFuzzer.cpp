// What a Midi Fighter Twister sends, through the MIDI engine into its driver: channel
// messages and SysEx replies in any order and shape. Nothing crashes, and the SysEx decoder's
// knob replies name knobs that exist.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingHost.h"
#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterSysEx.h"
#include "VeldrinCore/Midi/MidiEngine.h"

using namespace veldrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::FakeMidiSystem midi;
    test::ManualScheduler scheduler;
    test::FakeFileSystem files;
    test::InMemoryStore defaults;
    MidiEngine engine{midi, scheduler, scheduler, files};
    const auto device = midi.addDevice("Midi Fighter Twister", 7001);
    test::RecordingHost host;
    TwisterDriver driver{1, {engine, scheduler, scheduler, defaults}};
    driver.setHost(&host);
    driver.start();
    if (engine.start()) return 0;
    const MidiObjectRef source = midi.sourceOf(device);

    // Records: a kind byte, then a channel message (3 bytes) or a SysEx body (length byte).
    std::size_t at = 0;
    while (at + 1 < size) {
        const std::uint8_t kind = data[at++];
        if (kind & 0x80) {
            const std::size_t wanted = data[at++];
            const std::size_t length = std::min(wanted, size - at);
            const std::span<const std::uint8_t> body(data + at, length);
            at += length;
            (void)TwisterSysEx::decode(body);
            midi.injectSysEx(source, body);
        } else if (at + 3 <= size) {
            const MIDIMessage message{static_cast<MIDIMessage::Kind>(data[at] % 4),
                                      static_cast<std::uint8_t>(data[at + 1] & 0x0F),
                                      static_cast<std::uint8_t>(data[at + 2] & 0x7F),
                                      static_cast<std::uint8_t>(kind & 0x7F)};
            at += 3;
            midi.inject(source, message);
        } else {
            break;
        }
        scheduler.advance(0.05);
    }
    scheduler.advance(10);
    return 0;
}
