#pragma once

#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Local/MediaPlayers.h"

namespace veldrin {

class Clock;
class PlayerCommandRunner;
class Scheduler;

// A media player's volume on a knob and its play/pause on the push; the ring follows the
// player's volume and the switch LED whether it plays. The player is polled on a timer that
// runs fast for 3 s after any activity and slowly otherwise; volume writes are coalesced to the
// newest value with one write in flight, and a write holds polls off.
class MediaAppVolumeTarget : public ControlTarget {
  public:
    enum class App { spotify, music };

    // Poll pace: timer interval and the least time between two polls, fast and slow.
    static constexpr double kFastInterval = 0.15;
    static constexpr double kFastThreshold = 0.13;
    static constexpr double kSlowInterval = 1.0;
    static constexpr double kSlowThreshold = 0.98;
    static constexpr double kBusyTime = 3.0;
    // Reports of the play state this soon after a press, and of the volume this soon after a
    // turn, are echoes and ignored.
    static constexpr double kPushWindow = 0.6;
    static constexpr double kTurnWindow = 0.5;
    // Polls pause this long after an error, and after a refused access.
    static constexpr double kErrorBackoff = 1.0;
    static constexpr double kAccessBackoff = 5.0;

    // The name shown for the app ("Spotify", "Music").
    static const char* displayName(App app);

    // `player` is the player's bus name part ("spotify").
    MediaAppVolumeTarget(App app, std::string player, Scheduler& scheduler, const Clock& clock,
                         MediaPlayers& players, PlayerCommandRunner& runner);
    ~MediaAppVolumeTarget() override;

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;

  private:
    void runningChanged(bool running);
    void playbackChanged(const std::optional<std::string>& state);
    void poll();
    void tick();
    void markBusy();
    void scheduleTimer(double interval);
    void flushPendingWrite();
    void report(const PlayerCommandError& error);
    void handlePolled(const std::string& text);
    void showNotRunning();
    void setPlaying(bool playing);
    static bool meansPlaying(const std::string& state);

    App app_;
    std::string player_;
    std::string name_;
    Scheduler& scheduler_;
    const Clock& clock_;
    MediaPlayers& players_;
    PlayerCommandRunner& runner_;

    Task timer_;
    double timerInterval_ = 0;
    std::optional<int> lastKnownVolume_;
    std::optional<bool> isPlaying_;
    double lastHardwareWrite_;
    double lastPush_;
    std::optional<int> pendingVolume_;
    bool isWriting_ = false;
    bool isPolling_ = false;
    double pollBackoffUntil_;
    double busyUntil_;
    double lastPoll_;
    bool isRunning_ = false;
    Connection runningObserver_;
    Connection playbackObserver_;
    std::shared_ptr<MediaAppVolumeTarget*> lifetime_;
};

}  // namespace veldrin
