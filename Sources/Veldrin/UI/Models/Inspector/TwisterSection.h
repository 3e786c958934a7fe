#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

class ControlEngine;
class KnobInspector;

// The inspector's "Twister" section: how the Midi Fighter Twister draws the knob's ring and
// which MIDI numbers the knob sends. Read-only once the Twister's own settings were read,
// entered by hand until then; under them what is wrong with the knob's hardware setup and
// which other knobs use its numbers.
class TwisterSection {
  public:
    static constexpr const char* kTitle = "Twister";

    explicit TwisterSection(const KnobInspector& inspector);

    // The values the Twister reported.
    struct ReadRows {
        std::string ring;  // the ring style, or "—" when it reported none
        std::string midi;  // "Encoder CC 5 · Push CC 5"
        std::string midiHelp;
        bool operator==(const ReadRows&) const = default;
    };
    std::optional<ReadRows> readRows() const;

    // The rows entered by hand.
    struct RingEntry {
        RingStyle style;
        std::string title;
        bool isCurrent = false;
        bool operator==(const RingEntry&) const = default;
    };
    struct ManualRows {
        std::vector<RingEntry> ring;
        std::string ringHelp;
        std::string useForAll;
        std::string useForAllHelp;
        std::int64_t encoderCC = 0;
        std::int64_t pushCC = 0;
        std::string pushLabel;  // "Push note" when the push sends notes, else "Push CC"
        std::string numbersHelp;
        bool operator==(const ManualRows&) const = default;
    };
    std::optional<ManualRows> manualRows() const;

    struct FooterLine {
        std::string text;
        bool isWarning = false;  // orange with the warning triangle, else secondary
        bool operator==(const FooterLine&) const = default;
    };
    std::vector<FooterLine> footer() const;

    // Each writes its one field; the numbers are kept within 0–127.
    static void setRingStyle(ControlEngine& engine, std::int64_t id, RingStyle style);
    static void setEncoderCC(ControlEngine& engine, std::int64_t id, std::int64_t number);
    static void setPushCC(ControlEngine& engine, std::int64_t id, std::int64_t number);
    // Draws every main-layer knob's ring the way this knob's is drawn, as one change; the
    // Shift layer keeps what it stores.
    static void useRingStyleForAll(ControlEngine& engine, std::int64_t id);

  private:
    const KnobInspector& inspector_;
};

}  // namespace veldrin
