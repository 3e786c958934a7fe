#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/TargetOptions.h"
#include "VeldrinCore/Model/TargetStatus.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

struct EncoderMapping;
class MackieControl;
class MackieSurface;

// One control bound to one DAW channel strip through the Mackie Control emulation: a turn
// moves the strip's fader or turns its V-Pot, a press presses a strip button or one of the
// main unit's global buttons. The ring follows the fader or the V-Pot, the LED follows the
// pressed button's LED, the value text shows the strip's value from the DAW's display, and the
// status asks the user to set the ports up while the unit is offline. The DAW's echoes of the
// control's own turn are ignored for 0.35 s.
class DAWTarget : public ValueTextReportingTarget {
  public:
    static constexpr double kEchoWindow = 0.35;
    // The fader is shown as position^1.6 and a turn sends x^0.625, its inverse.
    static constexpr double kShownExponent = 1.6;
    static constexpr double kSentExponent = 0.625;
    // V-Pot ticks across the control's whole range.
    static constexpr double kTicksPerTurn = 128;
    static constexpr const char* kWaiting =
        "Waiting for the DAW (set up Veldrin MCU as a Mackie Control surface in it)";

    DAWTarget(const EncoderMapping& mapping, MackieControl& mackie, Scheduler& scheduler,
              const Clock& clock);
    ~DAWTarget() override;

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

    // The pan value −64…64 of a strip's value text ("C", "<C>", "+35", "-12"); none for
    // anything else.
    static std::optional<int> pan(std::string_view text);

  private:
    void scheduleUpdate();
    void update();
    void reportStatus(bool online);
    std::optional<double> level() const;
    void reportLevel(double level);
    std::optional<bool> indicator() const;
    void reportIndicator();
    void reportValueText(std::optional<std::string> text);
    void turnVPot(double position);

    MackieControl& mackie_;
    MackieSurface& surface_;
    const int strip_;
    const DAWTurn turn_;
    const DAWPush push_;
    Scheduler& scheduler_;
    const Clock& clock_;

    std::vector<Connection> observers_;
    Task pendingUpdate_;
    // What was last reported; each part on its own, none while never reported.
    std::optional<double> shownLevel_;
    std::optional<bool> shownIsOn_;
    std::optional<std::string> shownText_;
    std::optional<bool> shownOnline_;
    std::optional<double> lastLocalTurn_;
    // The control position that matches the V-Pot's current position, as far as known.
    std::optional<double> lastPan_;
};

}  // namespace veldrin
