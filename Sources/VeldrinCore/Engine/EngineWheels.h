#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/WheelState.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class AppSwitcher;
class AudioOutputs;
class Clock;
class EngineActions;
class EngineLayers;
class OBSScenes;
class Scheduler;
class Workspace;

// Controls whose turn opens an on-screen choice wheel (or drives the desktop's application
// switcher): turning moves the selection, a pause, a press or a release chooses, and a long
// press on an app item opens that app's ring (Back, Show, Hide, Quit or Open).
class EngineWheels {
  public:
    // Seconds a press on a wheel's app item is held before it opens the app ring.
    static constexpr double kAppHoldSeconds = 0.5;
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

    // What the wheels show and run. The scene and setup lists come through the actions' hooks.
    struct Uses {
        EngineConfigSource& configSource;
        EngineLayers& layers;
        EngineActions& actions;
        Scheduler& scheduler;
        const Clock& clock;
        AppSwitcher& appSwitcher;
        Workspace& workspace;
        AudioOutputs& audioOutputs;
        OBSScenes& obsScenes;
    };

    explicit EngineWheels(Uses uses) : uses_(std::move(uses)) {}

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

    // The wheel shown on screen; none while no wheel (or only the app switcher) is open.
    const Published<std::optional<WheelState>>& wheel() const { return wheel_; }
    // The layer id of the open wheel.
    std::optional<int> openWheelID() const { return openID_; }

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

    // When and on which layer a wheel closed, or a lone absolute turn nudged it.
    struct Mark {
        int id = 0;     // layer id
        double at = 0;  // monotonic seconds
    };

    Uses uses_;
    Published<std::optional<WheelState>> wheel_;
    std::optional<int> openID_;
    bool isHeld_ = false;
    // Travel since the wheel opened: absolute counts in raw units, relative in driver steps.
    int travel_ = 0;
    double exactTravel_ = 0;
    std::optional<int> lastRaw_;
    // The selection is always `base_` + `step_` items, so turning back retraces the items.
    int base_ = 0;
    int step_ = 0;
    std::optional<Mark> closed_;
    std::optional<Mark> nudge_;
    // The app list behind an open app ring, shown again on Back.
    std::optional<WheelState> list_;
    bool swallowsRelease_ = false;
    Task timeoutTask_;
    Task parkTask_;
    Task longPress_;
    Deadline timeout_;
    bool timeoutChooses_ = false;
    Deadline park_;
    int parkLayer_ = 0;
};

}  // namespace veldrin
