#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

struct ControllerLayout;

// One activity report: a control did something visible, or the engine changed bank, Shift or
// meter view. The knob display, the workstation display and the web pages follow these.
// Every report gets a new serial, so two reports are never equal.
struct KnobActivity {
    enum class Kind { turn, push };

    // The bank now shown (from 0) with its display name.
    struct Bank {
        int number = 0;
        std::string name{};
        bool operator==(const Bank&) const = default;
    };
    // Shift latched on or off.
    struct Shift {
        bool isOn = false;
        bool operator==(const Shift&) const = default;
    };
    // Meter view on or off.
    struct MeterView {
        bool isOn = false;
        bool operator==(const MeterView&) const = default;
    };
    using Event = std::variant<Bank, Shift, MeterView>;

    // The layer id (0–511); for an event report, the first slot of the bank shown.
    int slot = 0;
    Kind kind = Kind::turn;
    std::optional<bool> switchOn{};            // the switch state a push left
    std::optional<std::string> gestureText{};  // e.g. a gesture's name or "Move up to take over"
    std::optional<double> gestureLevel{};      // a level 0…1 going with the text
    std::optional<Event> event{};              // set for bank, Shift and meter-view reports
    int serial = 0;

    bool operator==(const KnobActivity&) const = default;
};

struct KnobActivityKindEntry {
    KnobActivity::Kind value;
    std::string_view raw;
    std::string_view label;
    std::string_view logWord;  // how the activity log names the kind
};

template <>
struct EnumTable<KnobActivity::Kind> {
    using K = KnobActivity::Kind;
    static constexpr std::array<KnobActivityKindEntry, 2> entries{{
        {K::turn, "turn", "Turn", "turn"},
        {K::push, "push", "Push", "press"},
    }};
};
static_assert(isInDeclarationOrder<KnobActivity::Kind>());

// The activity log's line for a control report on layer id `id`:
// "Twister bank 1 Knob 1 (Shift): press systemVolume" — the layout's short name, the bank
// from 1, the control's name, " (Shift)" on the Shift layer, the kind and the raw value of the
// mapping's target kind.
std::string activityLogLine(const ControllerLayout& layout, int id, KnobActivity::Kind kind,
                            TargetKind mappingKind);

}  // namespace veldrin
