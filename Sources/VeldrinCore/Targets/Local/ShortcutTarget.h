#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Local/ShortcutPayload.h"
#include "VeldrinCore/Targets/Local/ShortcutRunner.h"

namespace veldrin {

class Clock;
class Scheduler;
struct EncoderMapping;

// A control that runs the user's shortcuts or shell commands: one on a push, one on a turn
// and one that polls the control's state. A run's output may report a level (the ring) and
// an on/off state (the switch LED). Fast turning is coalesced: one turn run at a time, and the
// newest position is always sent once the run in flight has ended.
class ShortcutTarget : public ControlTarget {
  public:
    enum class Runner { shortcuts, commands };

    // What a run's output reports.
    struct Output {
        std::optional<double> level;  // 0…100
        std::optional<bool> isOn;
        bool operator==(const Output&) const = default;
    };

    // Time limits of the runs, in seconds.
    static constexpr double kPushTimeout = 120;
    static constexpr double kTurnTimeout = 20;
    static constexpr double kStatusTimeout = 20;
    // Status polls never come closer together than this, whatever the mapping says, so a
    // tiny interval cannot start a child process on every turn of the loop.
    static constexpr double kMinimumStatusInterval = 1.0;

    ShortcutTarget(const EncoderMapping& mapping, Runner runner, Scheduler& scheduler,
                   const Clock& clock, ShortcutRunner& shortcutRunner);
    ~ShortcutTarget() override;

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;

    // Reads a run's text output: a JSON object with "value"/"brightness"/"level" and
    // "on"/"state"/"power", or plain text whose first number is the level and whose first
    // known word ("on", "off", "playing"…) is the state.
    static Output parse(std::string_view text);

  private:
    void runStatus();
    void refreshStatusSoon();
    void runPendingTurn();
    void perform(const std::string& text, const ShortcutPayload& payload, double timeout,
                 std::function<void(ShortcutRunner::Result)> finished);
    void apply(const ShortcutRunner::Result& result, const std::string& text, bool updateValue);
    ShortcutPayload payload(const char* event, std::optional<int> value,
                            std::optional<int> previous = std::nullopt) const;
    std::string quoted(const std::string& text) const;
    std::string summary() const;
    void report(std::optional<TargetStatus> status);
    bool turnedWithin(double seconds) const;

    Runner runner_;
    Scheduler& scheduler_;
    const Clock& clock_;
    ShortcutRunner& shortcutRunner_;

    std::string pushShortcut_;
    std::string turnShortcut_;
    std::string statusShortcut_;
    double statusInterval_;
    int bank_;
    int knob_;

    Task statusTimer_;
    Task refreshTask_;
    std::map<int, std::shared_ptr<Cancellable>> runTasks_;
    int nextRunID_ = 0;
    bool isStopped_ = false;
    bool isPushRunning_ = false;
    bool isTurnRunning_ = false;
    bool isStatusRunning_ = false;
    std::optional<int> pendingTurn_;
    std::optional<int> lastSentTurn_;
    double lastTurnInput_;
    std::optional<int> currentValue_;
    bool isOn_ = false;
    bool reportsState_ = false;
    // Completions hold this weakly, so a result that arrives after the target is gone does
    // nothing.
    std::shared_ptr<ShortcutTarget*> lifetime_;
};

}  // namespace veldrin
