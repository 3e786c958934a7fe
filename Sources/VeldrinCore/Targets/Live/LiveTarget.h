#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/AlertReportingTarget.h"
#include "VeldrinCore/Engine/ColorReportingTarget.h"
#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/TargetOptions.h"
#include "VeldrinCore/Model/TargetStatus.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"

namespace veldrin {

struct EncoderMapping;

// One control bound to Ableton Live through the script link: a turn sets a device parameter,
// a track's volume, pan or send, or the master or cue volume; a press toggles mute, solo or
// arm, selects a track, flips a parameter, drives the transport or moves through tracks,
// devices, parameter pages and the session box. What it shows (ring, LED, value text, status,
// blinking, colour) is worked out again after every change of the link's state and reported
// only when it differs; Live's echoes of the control's own turn are ignored for 0.35 s.
class LiveTarget : public ValueTextReportingTarget,
                   public AlertReportingTarget,
                   public ColorReportingTarget {
  public:
    static constexpr double kEchoWindow = 0.35;
    static constexpr const char* kWaiting =
        "Waiting for Ableton Live (choose Veldrin as a Control Surface)";

    LiveTarget(const EncoderMapping& mapping, AbletonLive& live, Scheduler& scheduler,
               const Clock& clock);
    // A target dropped without `stop()` gives back its use of the link.
    ~LiveTarget() override;

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

    // The hue (0…1, red 0) of a 0xRRGGBB colour; none for black, greys and washed-out colours.
    static std::optional<double> hue(std::int64_t rgb);

  private:
    std::optional<AbletonLive::Parameter> currentParameter() const;
    void scheduleUpdate();
    void update();
    std::optional<TargetStatus> status() const;
    void reportLevelAndText();
    void reportColor();
    std::optional<bool> indicator() const;
    void reportIndicator();
    void reportAlert();
    void apply(double level);

    const LiveTurn turn_;
    const std::int64_t parameter_;
    const std::int64_t track_;
    const LivePush push_;
    AbletonLive& live_;
    Scheduler& scheduler_;
    const Clock& clock_;

    bool started_ = false;
    std::vector<Connection> observers_;
    Task pendingUpdate_;
    // What was last reported; the outer optional of status and colour is "reported yet".
    std::optional<double> shownLevel_;
    std::optional<bool> shownIsOn_;
    std::optional<std::string> shownText_;
    std::optional<std::optional<TargetStatus>> shownStatus_;
    bool shownAlert_ = false;
    std::optional<std::optional<double>> shownColor_;
    std::optional<double> lastLocalTurn_;
};

}  // namespace veldrin
