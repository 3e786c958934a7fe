#pragma once

#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/TargetStatus.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"

namespace veldrin {

struct EncoderMapping;

// One knob bound to one control another app offers over the app link: turns become level
// turns or step counts, pushes become presses, and the app's state comes back as the ring,
// the switch LED, the value text (a meter's level in dB) and a status line.
class AppLinkTarget : public ValueTextReportingTarget,
                      public std::enable_shared_from_this<AppLinkTarget> {
  public:
    // Knob travel per step of a steps control.
    static constexpr double kStepsPerTravel = 127;
    static constexpr double kRecenterSeconds = 0.25;

    AppLinkTarget(const EncoderMapping& mapping, AppLink& link, Scheduler& scheduler);

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

    // "−∞ dB" at 0 and below, else the level on a 60 dB scale with one decimal ("−30.0 dB").
    static std::string decibelText(double level);

  private:
    struct Shown {
        std::optional<double> value;
        std::optional<std::string> text;
        std::optional<bool> on;
        std::optional<TargetStatus> status;
        bool operator==(const Shown&) const = default;
    };
    struct MeterRecord {
        double level = 0;
        std::optional<std::string> text;
    };

    const AppLink::App* app() const;
    const AppLink::Control* control() const;
    bool isLive() const;
    void refresh();
    void updateMeter();
    std::optional<TargetStatus> status() const;
    void meterLevels(double left, double right, MeterRecord& record);
    void turnSteps(double level);
    void recenter();

    std::string appID_;
    std::string controlID_;
    AppLink& link_;
    Scheduler& scheduler_;
    Connection observer_;
    double lastLevel_ = 0.5;
    // Where the knob was measured from before the last re-centring: a knob whose position
    // the engine could not move (a fader, or a turn inside the engine's hand guard) goes on
    // from there rather than jumping by the distance to the middle.
    std::optional<double> beforeRecenter_;
    Task recenter_;
    std::optional<Shown> shown_;
    Connection meter_;
};

}  // namespace veldrin
