#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "VeldrinCore/Drivers/ControllerEvent.h"
#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Drivers/Twister/TwisterSysEx.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Clock;
class MIDIDeviceLink;
class Scheduler;
struct AppConfig;

// Reads the Midi Fighter Twister's own settings over SysEx, in rounds: the global settings
// and knob 1 first, then (at most twice) a request for everything still missing. A round
// ends once nothing has arrived for a while; the read ends with the settings gathered and the
// count of knobs that never answered, or with a failure when nothing answered at all.
//
// Owned by the Twister driver, which hands it the device link and the way to its engine.
class TwisterSettingsReader {
  public:
    // A round ends this long after its start or its last reply.
    static constexpr double kQuietSeconds = 0.6;
    // The spacing of the knob requests of a retry round.
    static constexpr double kRequestSpacingSeconds = 0.015;
    // Rounds after the first.
    static constexpr int kMaxRetryRounds = 2;
    // A global reply outside a read (the user changed settings on the device) leads to a
    // fresh read this long after the last such reply.
    static constexpr double kRereadSeconds = 3.0;
    static constexpr std::string_view kNoAnswerText = "The Twister didn't answer.";

    // What the reader uses of its driver: the link, when one exists (null otherwise), and
    // the delivery of an event to the engine (dropped when there is none).
    struct Connection {
        std::function<MIDIDeviceLink*()> link;
        std::function<void(const ControllerEvent&)> report;
    };

    TwisterSettingsReader(Scheduler& scheduler, const Clock& clock, Connection connection);
    TwisterSettingsReader(const TwisterSettingsReader&) = delete;
    TwisterSettingsReader& operator=(const TwisterSettingsReader&) = delete;

    // Starts a read; ignored without a connected link or while a read is under way.
    void readSettings();
    // One incoming SysEx message, without F0 and F7.
    void receiveSysEx(std::span<const std::uint8_t> bytes);

    bool isReading() const { return isReading_; }
    // Reply parts gathered for knobs whose reply is not complete yet, by slot.
    const TwisterSysEx::PartTables& readingParts() const { return readingParts_; }

    // What stands in the way in `settings`, judged against `config`: per knob (by slot) a
    // turn that doesn't send CC and a push that doesn't send MIDI, for knobs with a target on
    // either layer; then mixed knob channels; then animation channels other than the ones the
    // driver dims on.
    static std::vector<TwisterProblem> problems(const TwisterSettings& settings,
                                                const AppConfig& config);

  private:
    MIDIDeviceLink* connectedLink() const;
    void report(const ControllerEvent& event) const;
    void scheduleQuietCheck();
    void scheduleReread();
    void quietStep();
    void requestInTurn(std::vector<int> slots);
    void finish(int missing);

    Scheduler& scheduler_;
    const Clock& clock_;
    Connection connection_;

    bool isReading_ = false;
    std::optional<TwisterSettings::Global> readingGlobal_;
    std::vector<std::optional<TwisterSettings::Knob>> readingKnobs_;
    TwisterSysEx::PartTables readingParts_;
    int readRound_ = 0;
    Task readQuietTask_;
    Task rereadTask_;
    // The knob requests of retry rounds. Later rounds never cancel earlier ones; they are
    // kept only so that none goes out after the reader is gone.
    std::vector<Task> requestTasks_;
};

}  // namespace veldrin
