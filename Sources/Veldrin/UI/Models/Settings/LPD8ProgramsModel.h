#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The LPD8 section of an Akai LPD8's controller page: the four programs the LPD8 holds (each
// program's channel and whether its pads are momentary or toggle), the outcome of the last read
// or rewrite, and the two runs "Read Again" and "Make Every Pad Momentary". The runs and the
// programs belong to the driver's `LPD8Hardware`, which outlives the section, so a page shown
// again shows what was read before.
class LPD8ProgramsModel {
  public:
    static constexpr const char* kHeader = "LPD8 settings";
    static constexpr const char* kReadAgain = "Read Again";
    static constexpr const char* kMakeMomentary = "Make Every Pad Momentary";
    static constexpr const char* kFooter =
        "Read from the LPD8 itself. A toggle pad is on for one press and off for the next, so "
        "long press, double press and pairing can't work on it; momentary pads send a press and "
        "a release.";
    // A program not read: an en dash.
    static constexpr const char* kUnknown = "\u2013";

    // Toggle pads are shown as a warning.
    enum class Tone { secondary, warning };

    struct ProgramRow {
        std::string title;  // "Program 1"
        std::string value;  // "Channel 10 · pads momentary"
        Tone tone = Tone::secondary;
        bool operator==(const ProgramRow&) const = default;
    };

    struct Shown {
        std::vector<ProgramRow> programs;  // programs 1 to 4
        std::optional<std::string> status;
        bool isBusy = false;
        bool canReadAgain = false;
        bool canMakeMomentary = false;
        bool operator==(const Shown&) const = default;
    };

    explicit LPD8ProgramsModel(std::shared_ptr<LPD8Hardware> hardware);

    Shown shown() const;
    // The programs, the status and the busy flag; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    // The section came on screen: reads the programs only when none is known yet and no run
    // goes on (a second visit while a run is busy leaves that run alone).
    void appeared();
    void readAgain();
    void makeAllPadsMomentary();

    // The row of program `number`, read or not.
    static ProgramRow programRow(int number, const LPD8Hardware::Program* program);

  private:
    std::shared_ptr<LPD8Hardware> hardware_;
};

}  // namespace veldrin
