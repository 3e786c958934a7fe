#pragma once

#include <cstdint>
#include <vector>

#include "VeldrinCore/Engine/WheelState.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;
class Task;

// Controls whose turn opens an on-screen choice wheel (or drives the desktop's application
// switcher): turning moves the selection, a pause, a press or a release chooses, and a long
// press on an app item opens that app's ring (Back, Show, Hide, Quit or Open).
class EngineWheels {
  public:
    static constexpr double kTravelPerItem = 5.0;  // divided by the wheel sensitivity
    static constexpr int kLargestCountedJump = 20;
    static constexpr double kNudgeSeconds = 0.4;
    static constexpr double kClosedTurnSeconds = 0.6;
    static constexpr double kClosedToggleSeconds = 0.4;
    static constexpr double kParkSeconds = 0.15;
    static constexpr double kChooseSeconds = 1.4;
    static constexpr double kIdleCloseSeconds = 4.0;
    static constexpr std::size_t kCustomLimit = 7;
    static constexpr std::size_t kOutputLimit = 7;
    static constexpr std::size_t kRunningAppLimit = 24;
    static constexpr std::size_t kOBSSceneLimit = 23;
    static constexpr std::size_t kSetupLimit = 23;
    static constexpr std::size_t kSceneLimit = 23;

    explicit EngineWheels(ControlEngine& engine) : engine_(engine) {}

    // The input road's entries for a control whose shown mapping is a wheel.
    void wheelStepped(int slot, double delta);
    void wheelTurned(std::uint8_t raw, int slot);
    void wheelPushed(int slot, bool isPressed, bool isToggle);

    void openWheel(int slot, bool held);
    std::vector<WheelState::Item> wheelItems(const EncoderMapping& mapping) const;
    void scheduleWheelTimeout();
    void scheduleWheelPark(int layer);
    bool openAppRing();
    void closeAppRing();
    void closeWheel(bool runSelected);

  private:
    // A delay that every event pushes later. The scheduled job is kept while it would fire no
    // later than the new due time and re-armed for the rest when it fires early, so a stream
    // of turns schedules no new job per turn.
    struct Deadline {
        double due = 0;
        double firesAt = 0;
    };
    using Handler = void (EngineWheels::*)();
    void schedule(Task& task, Deadline& deadline, double seconds, Handler handler);
    void arm(Task& task, Deadline& deadline, double seconds, Handler handler);
    void timeoutFired();
    void parkFired();

    void moveSelection(int step);
    void chooseAfterLongPress(int layer);
    bool mayChooseByPause() const;
    bool closedRecently(int layer, double window) const;
    double travelPerItem() const;
    static int stepCount(double travel, double perItem);

    ControlEngine& engine_;
    Deadline timeout_;
    bool timeoutChooses_ = false;
    Deadline park_;
    int parkLayer_ = 0;
};

}  // namespace veldrin
