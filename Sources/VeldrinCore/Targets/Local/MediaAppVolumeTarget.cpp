#include "VeldrinCore/Targets/Local/MediaAppVolumeTarget.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"
#include "VeldrinCore/Targets/Local/PlayerCommandText.h"

namespace veldrin {

namespace {

constexpr double kDistantPast = -std::numeric_limits<double>::infinity();

std::string lowercasedState(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<double> parsePlayerNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* MediaAppVolumeTarget::displayName(App app) {
    return app == App::spotify ? "Spotify" : "Music";
}

MediaAppVolumeTarget::MediaAppVolumeTarget(App app, std::string player, Scheduler& scheduler,
                                           const Clock& clock, MediaPlayers& players,
                                           PlayerCommandRunner& runner)
    : app_(app),
      player_(std::move(player)),
      name_(displayName(app)),
      scheduler_(scheduler),
      clock_(clock),
      players_(players),
      runner_(runner),
      lastHardwareWrite_(kDistantPast),
      lastPush_(kDistantPast),
      pollBackoffUntil_(kDistantPast),
      busyUntil_(kDistantPast),
      lastPoll_(kDistantPast),
      lifetime_(std::make_shared<MediaAppVolumeTarget*>(this)) {}

MediaAppVolumeTarget::~MediaAppVolumeTarget() = default;

void MediaAppVolumeTarget::start() {
    isRunning_ = players_.isRunning(player_);
    runningObserver_ =
        players_.runningChanged.connect([this](const std::string& player, bool running) {
            if (player == player_) runningChanged(running);
        });
    playbackObserver_ = players_.playbackChanged.connect(
        [this](const std::string& player, const std::optional<std::string>& state) {
            if (player == player_) playbackChanged(state);
        });
    markBusy();
    poll();
}

// A read or write in flight still completes and is handled as usual.
void MediaAppVolumeTarget::stop() {
    timer_.cancel();
    timerInterval_ = 0;
    runningObserver_.disconnect();
    playbackObserver_.disconnect();
}

void MediaAppVolumeTarget::markBusy() {
    busyUntil_ = clock_.now() + kBusyTime;
    if (timerInterval_ != kFastInterval) scheduleTimer(kFastInterval);
}

void MediaAppVolumeTarget::scheduleTimer(double interval) {
    timerInterval_ = interval;
    timer_ = scheduler_.every(interval, [this] { tick(); });
}

void MediaAppVolumeTarget::tick() {
    double threshold = kFastThreshold;
    if (clock_.now() >= busyUntil_) {
        if (timerInterval_ != kSlowInterval) scheduleTimer(kSlowInterval);
        threshold = kSlowThreshold;
    }
    if (clock_.now() - lastPoll_ >= threshold) poll();
}

void MediaAppVolumeTarget::showNotRunning() {
    lastKnownVolume_.reset();
    if (isPlaying_ != false) setPlaying(false);
    if (onStatusChange) onStatusChange(TargetStatus::info(name_ + " is not running"));
}

void MediaAppVolumeTarget::setPlaying(bool playing) {
    isPlaying_ = playing;
    if (onIndicatorChange) onIndicatorChange(playing);
}

void MediaAppVolumeTarget::poll() {
    const double now = clock_.now();
    if (isPolling_ || isWriting_ || now < pollBackoffUntil_) return;
    if (!isRunning_) {
        // Reported once; later polls stay silent until the player appears.
        if (!lastKnownVolume_ && isPlaying_ == false) return;
        showNotRunning();
        return;
    }
    lastPoll_ = now;
    isPolling_ = true;
    std::weak_ptr<MediaAppVolumeTarget*> weak = lifetime_;
    players_.readVolumeAndState(player_, [weak](PlayerCommandResult result) {
        const auto alive = weak.lock();
        if (!alive) return;
        MediaAppVolumeTarget& self = **alive;
        self.isPolling_ = false;
        if (result.ok()) {
            if (self.onStatusChange) self.onStatusChange(std::nullopt);
            self.handlePolled(result.text.value_or(""));
        } else if (result.error->code != PlayerCommandError::kNotRunning) {
            // A player that quit meanwhile is reported by its leaving the bus.
            self.report(*result.error);
        }
    });
}

bool MediaAppVolumeTarget::meansPlaying(const std::string& state) {
    return lowercasedState(state) == "playing" || state.find("kPSP") != std::string::npos;
}

void MediaAppVolumeTarget::handlePolled(const std::string& text) {
    // Split at the first "|" only, dropping empty pieces.
    std::vector<std::string> pieces;
    const auto bar = text.find('|');
    const std::string first = text.substr(0, bar);
    const std::string second = bar == std::string::npos ? "" : text.substr(bar + 1);
    if (!first.empty()) pieces.push_back(first);
    if (!second.empty()) pieces.push_back(second);
    const double now = clock_.now();
    if (pieces.size() == 2 && now - lastPush_ > kPushWindow) {
        const bool playing = meansPlaying(pieces[1]);
        if (isPlaying_ != playing) setPlaying(playing);
    }
    if (pieces.empty()) return;
    const auto number = parsePlayerNumber(pieces[0]);
    if (!number) return;
    const int volume = static_cast<int>(std::lround(*number));
    if (now - lastHardwareWrite_ <= kTurnWindow) return;  // the knob is moving: an echo
    if (lastKnownVolume_) {
        if (*lastKnownVolume_ == volume) return;
        markBusy();
    }
    lastKnownVolume_ = volume;
    if (onExternalChange) onExternalChange(volume / 100.0);
}

void MediaAppVolumeTarget::playbackChanged(const std::optional<std::string>& state) {
    if (state && clock_.now() - lastPush_ > kPushWindow) {
        const bool playing = meansPlaying(*state);
        if (isPlaying_ != playing) setPlaying(playing);
    }
    markBusy();  // a notice without a state still speeds polling up
}

void MediaAppVolumeTarget::runningChanged(bool running) {
    isRunning_ = running;
    if (running) {
        markBusy();
        poll();
    } else {
        showNotRunning();
    }
}

void MediaAppVolumeTarget::encoderChanged(double level) {
    lastHardwareWrite_ = clock_.now();
    markBusy();
    pendingVolume_ = static_cast<int>(std::lround(level * 100));
    flushPendingWrite();
}

void MediaAppVolumeTarget::flushPendingWrite() {
    if (isWriting_ || !pendingVolume_) return;
    const int volume = *std::exchange(pendingVolume_, std::nullopt);
    if (!isRunning_) return;  // dropped: the player is not there to take it
    isWriting_ = true;
    std::weak_ptr<MediaAppVolumeTarget*> weak = lifetime_;
    runner_.run(PlayerCommandText::volumeText(player_, volume),
                [weak, volume](PlayerCommandResult result) {
                    const auto alive = weak.lock();
                    if (!alive) return;
                    MediaAppVolumeTarget& self = **alive;
                    self.isWriting_ = false;
                    if (result.ok()) {
                        self.lastKnownVolume_ = volume;
                    } else {
                        self.report(*result.error);
                    }
                    self.flushPendingWrite();
                });
}

// The LED flips at once; play states reported within the next 0.6 s are stale and ignored.
void MediaAppVolumeTarget::pushChanged(bool isPressed) {
    if (!isPressed || !isRunning_) return;
    lastPush_ = clock_.now();
    markBusy();
    setPlaying(!isPlaying_.value_or(false));
    runner_.run(PlayerCommandText::playPauseText(player_), nullptr);
}

void MediaAppVolumeTarget::report(const PlayerCommandError& error) {
    if (error.code == PlayerCommandError::kAccessDenied) {
        if (onStatusChange) {
            onStatusChange(TargetStatus::error(
                "Access to " + name_ + " was refused on the session bus — check its D-Bus policy"));
        }
        pollBackoffUntil_ = clock_.now() + kAccessBackoff;
        return;
    }
    if (onStatusChange) {
        onStatusChange(TargetStatus::error(name_ + ": " + error.message + " (" +
                                           std::to_string(error.code) + ")"));
    }
    pollBackoffUntil_ = clock_.now() + kErrorBackoff;
}

}  // namespace veldrin
