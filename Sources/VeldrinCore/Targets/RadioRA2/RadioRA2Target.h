#pragma once

#include <cstdint>
#include <optional>

#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/TargetStatus.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"

namespace veldrin {

struct EncoderMapping;

// One control bound to a RadioRA 2 output (turn sets the level, press toggles it off and back
// to its last level) or to a keypad button (press and release press the button). The ring,
// value text and LED follow what the repeater reports; the repeater's echoes of the control's
// own turn are ignored for 0.6 s.
class RadioRA2Target : public ValueTextReportingTarget {
  public:
    static constexpr double kEchoWindow = 0.6;
    static constexpr const char* kConnecting = "Connecting to RadioRA 2…";

    RadioRA2Target(const EncoderMapping& mapping, RadioRA2& client, Scheduler& scheduler,
                   const Clock& clock);
    ~RadioRA2Target() override;

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

  private:
    enum class Mode { nothing, output, keypadButton };

    void scheduleUpdate();
    void update();
    void reportStatus();
    void reportButton();
    void reportOutput();
    void setLevel(double percent);

    const std::int64_t id_;
    const std::int64_t button_;
    const Mode mode_;
    RadioRA2& client_;
    Scheduler& scheduler_;
    const Clock& clock_;

    bool started_ = false;
    Connection observer_;
    Task pendingUpdate_;
    bool statusShown_ = false;
    std::optional<TargetStatus> shownStatus_;
    std::optional<double> shownLevel_;
    std::optional<bool> shownIsOn_;
    std::optional<double> lastLocalTurn_;
    double lastOnLevel_ = 100.0;
};

}  // namespace veldrin
