#include "VeldrinCore/Midi/MIDIMessage.h"

namespace veldrin {

std::uint8_t MIDIMessage::statusByte(Kind kind) {
    switch (kind) {
        case Kind::controlChange:
            return 0xB0;
        case Kind::noteOn:
            return 0x90;
        case Kind::noteOff:
            return 0x80;
        case Kind::programChange:
            return 0xC0;
    }
    return 0xB0;
}

std::size_t MIDIMessage::midiBytes(std::array<std::uint8_t, 3>& out) const {
    out[0] = static_cast<std::uint8_t>(statusByte(kind) | (channel & 0x0F));
    out[1] = number;
    if (kind == Kind::programChange) return 2;
    out[2] = value;
    return 3;
}

}  // namespace veldrin
