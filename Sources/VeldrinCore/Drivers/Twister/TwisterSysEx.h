#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <variant>

#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"

// The wire format of reading the Midi Fighter Twister's own settings: the two requests, the
// recognition and splitting of its replies, and the conversion of a reply's parameters into
// settings records. Messages are the data bytes between F0 and F7; the MIDI link adds and
// strips the framing. Nothing here keeps state, and nothing here ever writes settings.
namespace veldrin::TwisterSysEx {

// A reply's parameters: parameter id → value.
using ParameterTable = std::map<std::uint8_t, std::uint8_t>;

// F0 00 01 79 02 00 F7 on the wire.
inline constexpr std::array<std::uint8_t, 5> globalRequest{
    0x00, 0x01, 0x79,  // manufacturer id
    0x02,              // global settings
    0x00,              // request
};

using KnobRequest = std::array<std::uint8_t, 6>;

// 00 01 79 04 01 kk: the settings of the knob at `slot` (0–63), whose knob number kk is
// slot + 1. No request for a slot outside 0–63.
std::optional<KnobRequest> knobRequest(int slot);

// A recognised settings reply.
struct Reply {
    // The parameters of a global settings reply.
    struct Global {
        ParameterTable values;
        friend bool operator==(const Global&, const Global&) = default;
    };
    // One part of one knob's reply.
    struct KnobPart {
        int slot;   // knob number − 1: 0–63
        int part;   // this part's number; the first part is 1
        int total;  // how many parts the knob's reply has
        ParameterTable values;
        friend bool operator==(const KnobPart&, const KnobPart&) = default;
    };

    std::variant<Global, KnobPart> value;

    static Reply global(ParameterTable values) { return Reply{Global{std::move(values)}}; }
    static Reply knobPart(int slot, int part, int total, ParameterTable values) {
        return Reply{KnobPart{slot, part, total, std::move(values)}};
    }

    const Global* globalValue() const { return std::get_if<Global>(&value); }
    const KnobPart* knobPartValue() const { return std::get_if<KnobPart>(&value); }

    friend bool operator==(const Reply&, const Reply&) = default;
};

// The reply one incoming message holds, or none when it is not a Twister settings reply (or
// holds a byte that is not a SysEx data byte).
std::optional<Reply> decode(std::span<const std::uint8_t> bytes);

// The global settings a table spells; ids it does not know are ignored, missing ids leave
// their fields absent, and there are always six side-button entries.
TwisterSettings::Global global(const ParameterTable& from);

// The knob settings a table spells, or none when a required parameter is missing.
std::optional<TwisterSettings::Knob> knob(const ParameterTable& from);

// Tables gathered from the parts of knob replies received so far, by slot.
using PartTables = std::map<int, ParameterTable>;

// Joins one part of a knob's reply into `gathered`: part 1 starts the slot's table afresh,
// and values of this part replace those of earlier parts. Once the last part is in, gives the
// knob and removes its table; while parts are still due, or when the joined table lacks a
// required parameter (its table then stays), gives none.
std::optional<TwisterSettings::Knob> joinKnobPart(const Reply::KnobPart& part,
                                                  PartTables& gathered);

}  // namespace veldrin::TwisterSysEx
