#pragma once

namespace veldrin::MIDIValue {

// A level normalized to 0…1 as a 7-bit MIDI value 0…127, rounded half away from zero. Every
// double is accepted: NaN, infinities and levels at or below 0 give 0, levels above 1 give 127.
int cc(double level);

}  // namespace veldrin::MIDIValue
