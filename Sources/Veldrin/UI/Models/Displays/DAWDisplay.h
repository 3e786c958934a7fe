#pragma once

#include <array>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class MackieControl;
class Scheduler;
struct KnobActivity;

// The Mackie display window's behaviour: when a control set to the DAW (Logic through the
// Mackie Control emulation) is turned or pressed on any watched engine, the window shows the
// two display lines of every unit in use (the main unit and its extenders) and follows them
// while shown; it goes 3.0 s after the last such activity. What is drawn is left to a
// `Presenter`.
class DAWDisplay {
  public:
    static constexpr double kShownFor = 3.0;

    // Each unit's two lines of 56 characters, the main unit first.
    using Lines = std::vector<std::array<std::string, 2>>;

    class Presenter {
      public:
        virtual ~Presenter() = default;
        virtual void showLines(const Lines& lines) = 0;
        virtual void hideLines() = 0;
    };

    // Watches every engine `devices` has now.
    DAWDisplay(DeviceManager& devices, MackieControl& mackie, Scheduler& scheduler,
               Presenter& presenter);
    DAWDisplay(const DAWDisplay&) = delete;
    DAWDisplay& operator=(const DAWDisplay&) = delete;

    // Follows one more engine's activity.
    void watch(ControlEngine& engine);

    bool isShown() const { return shown_; }
    Lines lines() const;

  private:
    void activity(const ControlEngine& engine, const KnobActivity& report);
    void refresh();

    MackieControl& mackie_;
    Scheduler& scheduler_;
    Presenter& presenter_;
    bool shown_ = false;
    Task hideTimer_;
    std::vector<Connection> connections_;
};

}  // namespace veldrin
