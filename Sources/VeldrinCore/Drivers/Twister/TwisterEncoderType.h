#pragma once

#include <array>
#include <string>
#include <variant>

#include "VeldrinCore/Drivers/Twister/TwisterCodes.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

// What MIDI a Twister knob's encoder sends, as the Twister reports it.
struct TwisterEncoderType {
    // The known encoder types.
    enum class Plain {
        note,
        cc,
        relative,
        ccWithSwitchVelocity,
        relativeMouseDrag,
        relativeMouseScroll,
    };
    // A code this program does not know.
    struct Unknown {
        int code;
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };

    using Value = std::variant<Plain, Unknown>;

    Value value;

    TwisterEncoderType(Plain plain) : value(plain) {}
    TwisterEncoderType(Unknown unknown) : value(unknown) {}
    // The type the Twister's code stands for; a code without a case gives `unknown(code)`.
    explicit TwisterEncoderType(int code);

    static TwisterEncoderType unknown(int code) { return Unknown{code}; }

    // The encoder sends absolute control changes: `cc` and `ccWithSwitchVelocity`.
    bool isAbsoluteCC() const;

    // "Note", "Relative (ENC 3FH/41H)", "Unknown (6)", ...
    std::string label() const;

    friend bool operator==(const TwisterEncoderType&, const TwisterEncoderType&) = default;
};

struct TwisterEncoderTypeEntry {
    TwisterEncoderType::Plain value;
    std::string_view raw;
    std::string_view label;
    int code;
    bool isAbsoluteCC;
};

template <>
struct EnumTable<TwisterEncoderType::Plain> {
    using E = TwisterEncoderType::Plain;
    static constexpr std::array<TwisterEncoderTypeEntry, 6> entries{{
        {E::note, "note", "Note", 0, false},
        {E::cc, "cc", "CC", 1, true},
        {E::relative, "relative", "Relative (ENC 3FH/41H)", 2, false},
        {E::ccWithSwitchVelocity, "ccWithSwitchVelocity", "CC (Switch Velocity)", 3, true},
        {E::relativeMouseDrag, "relativeMouseDrag", "Relative (Mouse Drag)", 4, false},
        {E::relativeMouseScroll, "relativeMouseScroll", "Relative (Mouse Scroll)", 5, false},
    }};
};
static_assert(isInDeclarationOrder<TwisterEncoderType::Plain>());

// By case: {"cc":{}}, {"unknown":{"_0":6}}.
template <>
struct JsonCoding<TwisterEncoderType> {
    static Json encode(const TwisterEncoderType& type);
    static TwisterEncoderType decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
