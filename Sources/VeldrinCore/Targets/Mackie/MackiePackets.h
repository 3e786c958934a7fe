#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veldrin {

// The MIDI system carries Universal MIDI Packet words; the emulation speaks bytes. These
// convert one to the other for the emulation's own endpoints.
namespace mackiePackets {

// The MIDI 1.0 bytes of packet words, in order: channel voice packets as their 2 or 3 bytes,
// SysEx7 packets as F0 (at a start), the data, F7 (at an end). A note-off with velocity 0 is
// written as a note-on with velocity 0, the form the sequencer folds into a note-off and the
// form the units read to turn an LED off. Other packet types are skipped.
std::vector<std::uint8_t> bytes(std::span<const std::uint32_t> words);

}  // namespace mackiePackets

// Turns the bytes a unit sends into packet words. A SysEx message cut between two byte lists
// goes on in the next one (start, continue… end packets), so the writer keeps that state.
class MackieWordWriter {
  public:
    std::vector<std::uint32_t> words(std::span<const std::uint8_t> bytes);

  private:
    void flush(std::vector<std::uint32_t>& words, bool ends);

    bool inSysEx_ = false;
    bool startSent_ = false;
    std::vector<std::uint8_t> pending_;  // SysEx data not yet in a packet, at most 6 bytes
};

}  // namespace veldrin
