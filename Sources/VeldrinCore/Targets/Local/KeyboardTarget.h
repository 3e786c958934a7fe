#pragma once

#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Model/KeyAction.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Local/ShortcutRunner.h"

namespace veldrin {

class Clock;
class KeySender;
class Scheduler;
struct EncoderMapping;

// A knob that types keys: one key action per `step` units of travel to the right, another to
// the left, a third on a push. Without a status shortcut the knob re-centres 0.4 s after the
// last turn, so an absolute encoder never runs into its end stops; with one, the shortcut's
// output sets the ring and the switch LED.
class KeyboardTarget : public ControlTarget {
  public:
    static constexpr int kCentre = 64;
    static constexpr double kRecentreDelay = 0.4;
    static constexpr double kStatusTimeout = 20;
    // Status polls never come closer together than this, whatever the mapping says.
    static constexpr double kMinimumStatusInterval = 1.0;
    // The status line while key events cannot be posted.
    static constexpr const char* kNotTrustedMessage =
        "Keys can't be sent: Veldrin needs an X11 session whose display offers the XTEST "
        "extension (log in to an X11 session rather than Wayland).";

    KeyboardTarget(const EncoderMapping& mapping, Scheduler& scheduler, const Clock& clock,
                   KeySender& keys, ShortcutRunner& shortcuts);
    ~KeyboardTarget() override;

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    // Recalling a scene never presses keys.
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

  private:
    bool checkAccess();
    void press(const std::optional<KeyAction>& action);
    void recentre();
    void runStatus();
    void finishStatus(const ShortcutRunner::Result& result);
    std::string summary() const;
    void report(TargetStatus status);

    Scheduler& scheduler_;
    const Clock& clock_;
    KeySender& keys_;
    ShortcutRunner& shortcuts_;

    std::optional<KeyAction> turnRight_;
    std::optional<KeyAction> turnLeft_;
    std::optional<KeyAction> push_;
    int step_;
    std::string statusShortcut_;
    double statusInterval_;
    int bank_;
    int knob_;

    int lastValue_ = kCentre;
    int accumulated_ = 0;
    Task recentreTask_;
    Task statusTimer_;
    Task statusSoonTask_;
    std::shared_ptr<Cancellable> statusRun_;
    bool isStatusRunning_ = false;
    bool isStopped_ = false;
    double lastTurnInput_;
    std::shared_ptr<KeyboardTarget*> lifetime_;
};

}  // namespace veldrin
