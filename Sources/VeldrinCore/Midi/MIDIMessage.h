#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// One MIDI 1.0 channel message of a kind the controllers use.
struct MIDIMessage {
    enum class Kind { controlChange, noteOn, noteOff, programChange };

    Kind kind = Kind::controlChange;
    std::uint8_t channel = 0;  // 0-15 (0 is channel 1)
    std::uint8_t number = 0;   // controller, note or program number, 0-127
    std::uint8_t value = 0;    // controller value or velocity, 0-127; 0 for a program change

    bool operator==(const MIDIMessage&) const = default;

    // The status byte of the message's kind on channel 0 (0xB0, 0x90, 0x80 or 0xC0).
    static std::uint8_t statusByte(Kind kind);

    // The message's MIDI 1.0 bytes (status OR channel, number, then value except for a
    // program change), written into `out`; returns how many (2 or 3).
    std::size_t midiBytes(std::array<std::uint8_t, 3>& out) const;
};

template <>
struct EnumTable<MIDIMessage::Kind> {
    using Kind = MIDIMessage::Kind;
    static constexpr std::array<EnumEntry<Kind>, 4> entries{{
        {Kind::controlChange, "controlChange", "Control change"},
        {Kind::noteOn, "noteOn", "Note on"},
        {Kind::noteOff, "noteOff", "Note off"},
        {Kind::programChange, "programChange", "Program change"},
    }};
};

}  // namespace veldrin
