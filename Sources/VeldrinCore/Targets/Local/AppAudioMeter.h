#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Local/AppAudioMeters.h"
#include "VeldrinCore/Targets/Local/MeterTaps.h"

namespace veldrin {

class Clock;
class KeyValueStore;
class RandomSource;
class Scheduler;

// How loud the whole output ("app:system") or one application ("app:" + the start of its
// id) plays: one recording per subscribed source, read twenty times a second into a falling
// left and right level in 0…1 that every subscriber of the source gets. Recordings follow the
// default output and the applications' streams, and one that stops delivering audio is made
// again after 3 s, then after ever longer waits up to a minute.
class AppAudioMeter : public AppAudioMeters {
  public:
    static constexpr const char* kEnabledKey = "meters.appAudio";
    static constexpr const char* kSystemSource = "app:system";
    static constexpr double kPollInterval = 0.05;
    // How far a shown level falls per poll at most.
    static constexpr double kFallPerPoll = 0.06;
    static constexpr double kFirstRetry = 3.0;
    static constexpr double kLongestRetry = 60.0;

    AppAudioMeter(MeterTaps& taps, Scheduler& scheduler, const Clock& clock,
                  KeyValueStore& defaults, RandomSource& random);
    ~AppAudioMeter() override;

    [[nodiscard]] Connection subscribeMeter(const std::string& source, Handler handler) override;

    // The user's switch. Turning it off drops every recording and subscription; every write
    // emits `enabledChanged`.
    bool isEnabled() const;
    void setEnabled(bool enabled);

    // A peak (linear, 0…1) as a level: linear in decibels from -60 dBFS (0) to 0 dBFS (1).
    static double level(float peak);

  private:
    struct Tap;

    void unsubscribe(const Uuid& id);
    void stopAll();
    void refresh();
    void updatePolling();
    void poll();
    void refresh(Tap& tap);
    void start(Tap& tap, const std::string& output);
    void checkHealth(Tap& tap);
    std::pair<double, double> read(Tap& tap);
    std::optional<std::vector<std::uint32_t>> wantedStreams(const Tap& tap);

    MeterTaps& taps_;
    Scheduler& scheduler_;
    const Clock& clock_;
    KeyValueStore& defaults_;
    RandomSource& random_;
    Logger log_{"VeldrinCore", "AppAudioMeter"};

    std::map<std::string, std::unique_ptr<Tap>> tapsBySource_;
    std::map<Uuid, std::pair<std::string, Handler>> handlers_;
    Task pollTimer_;
    Connection changed_;
    ConnectionMaker connections_;
};

}  // namespace veldrin
