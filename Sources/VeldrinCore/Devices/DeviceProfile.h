#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// One controller described in JSON: the ports that belong to it, its groups of controls with
// their MIDI numbers, banks, pairing, grid or drawn face, lights and the SysEx it sends on
// connecting and letting go. Values are kept exactly as written; defaults and limits are the
// resolver's (`ResolvedProfile`). Decoding and encoding live in DeviceProfileCoding.
struct DeviceProfile {
    enum class ControlType { knob, fader, encoder, knobWithRing, litFader, pad, button };
    enum class Encoding { relativeTwos, relativeOffset, relativeSigned, circular };
    enum class Feedback { ring, led };
    enum class LightColors { novation, rgb, midiFighter };
    enum class PairBy { number, position };
    enum class PadShape {
        square,
        wide,
        tall,
        round,
        small,
        ring,
        diamond,
        triangle,
        smallSquare,
        triangleLeft,
        triangleUp,
        triangleDown,
    };

    // MIDI numbers of a group's controls (or of the banks): a first number that counts up by
    // one per control, or one number per control.
    struct Numbers {
        std::variant<std::int64_t, std::vector<std::int64_t>> value;

        static Numbers start(std::int64_t first) { return Numbers{first}; }
        static Numbers list(std::vector<std::int64_t> numbers) {
            return Numbers{std::move(numbers)};
        }
        bool isStart() const { return std::holds_alternative<std::int64_t>(value); }
        bool operator==(const Numbers&) const = default;
    };

    // Places of a group's controls: one point for the first control, or one point per control.
    struct Points {
        std::variant<std::vector<double>, std::vector<std::vector<double>>> value;

        static Points one(std::vector<double> point) { return Points{std::move(point)}; }
        static Points each(std::vector<std::vector<double>> points) {
            return Points{std::move(points)};
        }
        bool isOne() const { return std::holds_alternative<std::vector<double>>(value); }
        bool operator==(const Points&) const = default;
    };

    // Press, Shift-layer or bank-select messages.
    struct Push {
        std::optional<Numbers> cc;
        std::optional<Numbers> note;
        std::optional<Numbers> program;
        std::optional<std::int64_t> channel;
        bool operator==(const Push&) const = default;
    };

    struct Light {
        std::optional<Numbers> cc;
        std::optional<Numbers> note;
        std::optional<Numbers> red;
        std::optional<std::int64_t> channel;
        std::optional<std::string> sysex;
        std::optional<Numbers> index;
        std::optional<LightColors> colors;
        bool operator==(const Light&) const = default;
    };

    struct PlaceGrid {
        std::vector<double> origin;
        std::int64_t columns = 0;
        std::vector<double> pitch;
        bool operator==(const PlaceGrid&) const = default;
    };

    struct Face {
        double width = 0;
        double height = 0;
        std::optional<double> corner;
        bool operator==(const Face&) const = default;
    };

    // A run of like controls.
    struct ControlGroup {
        ControlType type = ControlType::knob;
        std::optional<std::int64_t> count;
        std::optional<Numbers> cc;
        std::optional<Numbers> note;
        std::optional<std::int64_t> channel;
        std::optional<Encoding> encoding;
        std::optional<Push> push;
        std::optional<Push> shift;
        std::optional<Feedback> feedback;
        std::optional<Points> at;
        std::optional<PlaceGrid> grid;
        std::optional<std::vector<double>> size;
        std::optional<std::string> orientation;
        std::optional<std::int64_t> segments;
        std::optional<std::string> label;
        std::optional<PadShape> shape;
        std::optional<Light> light;
        bool operator==(const ControlGroup&) const = default;
    };

    struct Bank {
        std::optional<std::string> name;
        std::optional<std::int64_t> channel;
        std::optional<std::vector<ControlGroup>> controls;
        bool operator==(const Bank&) const = default;
    };

    struct Pairs {
        std::string turns;
        std::string presses;
        std::optional<std::string> name;
        std::optional<PairBy> by;
        bool operator==(const Pairs&) const = default;
    };

    std::string name;
    std::optional<std::string> shortName;
    std::vector<std::string> match;
    std::optional<std::vector<std::string>> ignore;
    std::optional<std::int64_t> columns;
    std::optional<std::int64_t> channel;
    std::optional<std::vector<ControlGroup>> controls;
    std::optional<std::vector<Bank>> banks;
    std::optional<std::vector<std::vector<std::string>>> layout;
    std::optional<Pairs> pairs;
    std::optional<std::vector<std::string>> bankButtons;
    std::optional<Push> bankSelect;
    std::optional<std::string> hardware;
    std::optional<std::vector<std::string>> connect;
    std::optional<std::vector<std::string>> release;
    std::optional<std::string> modeChange;
    std::optional<Face> face;

    bool operator==(const DeviceProfile&) const = default;

    // The label stem of a type's controls when its group names none.
    static std::string_view defaultLabel(ControlType type);
};

template <>
struct EnumTable<DeviceProfile::ControlType> {
    using T = DeviceProfile::ControlType;
    static constexpr std::array<EnumEntry<T>, 7> entries{{
        {T::knob, "knob", "Knob"},
        {T::fader, "fader", "Fader"},
        {T::encoder, "encoder", "Encoder"},
        {T::knobWithRing, "knobWithRing", "Knob with ring"},
        {T::litFader, "litFader", "Lit fader"},
        {T::pad, "pad", "Pad"},
        {T::button, "button", "Button"},
    }};
};
static_assert(isInDeclarationOrder<DeviceProfile::ControlType>());

template <>
struct EnumTable<DeviceProfile::Encoding> {
    using T = DeviceProfile::Encoding;
    static constexpr std::array<EnumEntry<T>, 4> entries{{
        {T::relativeTwos, "relative-twos", "Relative (two's complement)"},
        {T::relativeOffset, "relative-offset", "Relative (offset 64)"},
        {T::relativeSigned, "relative-signed", "Relative (sign and magnitude)"},
        {T::circular, "circular", "Circular"},
    }};
};
static_assert(isInDeclarationOrder<DeviceProfile::Encoding>());

template <>
struct EnumTable<DeviceProfile::Feedback> {
    using T = DeviceProfile::Feedback;
    static constexpr std::array<EnumEntry<T>, 2> entries{{
        {T::ring, "ring", "Ring"},
        {T::led, "led", "LED"},
    }};
};
static_assert(isInDeclarationOrder<DeviceProfile::Feedback>());

template <>
struct EnumTable<DeviceProfile::LightColors> {
    using T = DeviceProfile::LightColors;
    static constexpr std::array<EnumEntry<T>, 3> entries{{
        {T::novation, "novation", "Novation"},
        {T::rgb, "rgb", "RGB"},
        {T::midiFighter, "midifighter", "Midi Fighter"},
    }};
};
static_assert(isInDeclarationOrder<DeviceProfile::LightColors>());

template <>
struct EnumTable<DeviceProfile::PairBy> {
    using T = DeviceProfile::PairBy;
    static constexpr std::array<EnumEntry<T>, 2> entries{{
        {T::number, "number", "Number"},
        {T::position, "position", "Position"},
    }};
};
static_assert(isInDeclarationOrder<DeviceProfile::PairBy>());

template <>
struct EnumTable<DeviceProfile::PadShape> {
    using T = DeviceProfile::PadShape;
    static constexpr std::array<EnumEntry<T>, 12> entries{{
        {T::square, "square", "Square"},
        {T::wide, "wide", "Wide"},
        {T::tall, "tall", "Tall"},
        {T::round, "round", "Round"},
        {T::small, "small", "Small"},
        {T::ring, "ring", "Ring"},
        {T::diamond, "diamond", "Diamond"},
        {T::triangle, "triangle", "Triangle"},
        {T::smallSquare, "smallSquare", "Small square"},
        {T::triangleLeft, "triangleLeft", "Triangle left"},
        {T::triangleUp, "triangleUp", "Triangle up"},
        {T::triangleDown, "triangleDown", "Triangle down"},
    }};
};
static_assert(isInDeclarationOrder<DeviceProfile::PadShape>());

}  // namespace veldrin
