#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Support/FakeMidiSystem.h"
#include "Support/MidiBytesReader.h"

namespace veldrin::test {

// One named port pair of a device plugged into a FakeMidiSystem, as a keyboard's port: it sends
// channel messages from its source and reads back, as MIDI 1.0 bytes, what was sent to its
// destination. Every message sent to it is kept until taken.
class FakeMidiPort {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // The source and destination named `portName`; both must exist.
    FakeMidiPort(FakeMidiSystem& midi, std::string portName);

    // Channels are 1-based.
    void controlChange(int channel, int number, int value);
    void noteOn(int channel, int number, int velocity);
    void noteOff(int channel, int number);

    // What reached the destination since the last take, one message each: channel messages as
    // their three bytes, SysEx framed with F0 and F7.
    std::vector<Bytes> takeReceived();
    // The same as hex text, messages separated by " | ": "BF 01 03 | F0 00 21 … F7".
    std::string takeReceivedHex();

    static std::string hex(const Bytes& bytes);

  private:
    void send(std::uint8_t status, int channel, int number, int value);

    FakeMidiSystem& midi_;
    std::string name_;
    MidiObjectRef source_ = 0;
    MidiObjectRef destination_ = 0;
    std::size_t read_ = 0;  // entries of the system's send record already decoded
    MidiBytesReader bytes_;
};

}  // namespace veldrin::test
