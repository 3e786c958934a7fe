#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/MidiSystem.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Mackie/MackieMeters.h"
#include "VeldrinCore/Targets/Mackie/MackiePort.h"
#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

namespace veldrin {

// The Mackie Control emulation: a main unit and up to three extenders, each a pair of virtual
// endpoints of the emulation's own MIDI client "Veldrin MCU" that a DAW sets up as a Mackie
// Control (XT). It keeps how many extenders are in use, starts once it is first used (and at
// every launch after that), and routes the strips' meters to subscribers. There is no stop:
// the ports live until the object goes.
//
// Tracks are 1-based across the units: track = unit × 8 + strip + 1.
class MackieControl : public MackieMeters {
  public:
    static constexpr int maxExtenders = 3;
    static constexpr int unitCount = maxExtenders + 1;
    static constexpr const char* kPortName = "Veldrin MCU";
    static constexpr const char* kExtendersKey = "VeldrinCore.mackie.extenders";
    static constexpr const char* kUsedKey = "VeldrinCore.mackie.used";

    struct Dependencies {
        // The emulation's own client: not the one the controllers use.
        MidiSystem& midi;
        Scheduler& scheduler;
        KeyValueStore& defaults;
    };

    // A unit and one of its strips (0–7).
    struct StripRef {
        MackieSurface& surface;
        int strip;
    };

    explicit MackieControl(Dependencies dependencies);
    ~MackieControl() override;
    MackieControl(const MackieControl&) = delete;
    MackieControl& operator=(const MackieControl&) = delete;

    // "Veldrin MCU" for the main unit (0), "Veldrin MCU XT <n>" for extender n.
    static std::string portName(int extender);

    // The four units, whatever the extender count: 0 is the main unit, 1–3 the extenders.
    MackieSurface& surface(int index) { return *surfaces_.at(static_cast<std::size_t>(index)); }
    const MackieSurface& surface(int index) const {
        return *surfaces_.at(static_cast<std::size_t>(index));
    }
    MackieSurface& mainSurface() { return surface(0); }

    // Extenders in use, 0…3; a value outside is held to that range. Stored, and the ports
    // follow at once when started.
    const Published<int>& extenderCount() const { return extenderCount_; }
    void setExtenderCount(int count);

    // Whether the DAW has brought the main unit online.
    bool isOnline() const;
    // The extenders in use (1…count) the DAW has not brought online.
    std::vector<int> offlineExtenders() const;
    int trackCount() const { return (*extenderCount_ + 1) * MackieSurface::stripCount; }
    // The unit and strip of a track, the track held to 1…32 whatever the extender count.
    StripRef strip(std::int64_t track);
    // The name the DAW shows for the track; empty until it has written one.
    std::string name(std::int64_t track) const;

    bool isStarted() const { return isStarted_; }
    // Opens the client and makes the ports, once; a failure (no sequencer) is returned and
    // kept, nothing is started, and the next call tries again.
    std::optional<MidiSystemError> start();
    // Starts when the emulation was ever started before.
    std::optional<MidiSystemError> startIfUsed();
    // Why the last start failed; none after a successful one.
    const std::optional<MidiSystemError>& startFailure() const { return startFailure_; }
    // The units that have a port now (the main unit first), and a unit's port (none while it
    // has none).
    std::size_t portCount() const { return ports_.size(); }
    const MackiePort* port(int unit) const {
        if (unit < 0 || static_cast<std::size_t>(unit) >= ports_.size()) return nullptr;
        return ports_[static_cast<std::size_t>(unit)].get();
    }

    // MackieMeters: `strip` is a track number; subscribing starts the emulation.
    [[nodiscard]] Connection subscribeMeter(std::int64_t track, Handler handler) override;

    // Any unit's published state or the extender count changed.
    Signal<> changed;

  private:
    // The unit (0–3) and strip (0–7) of a track held to 1…32.
    static std::pair<int, int> unitAndStrip(std::int64_t track);
    void makePorts();
    void routeMeter(int unit, int strip, double level);
    void unsubscribeMeter(std::uint64_t id);
    void forwardChanges(MackieSurface& surface);

    MidiSystem& midi_;
    Scheduler& scheduler_;
    KeyValueStore& defaults_;
    std::array<std::unique_ptr<MackieSurface>, unitCount> surfaces_;
    Published<int> extenderCount_{0};
    std::vector<std::unique_ptr<MackiePort>> ports_;
    bool isStarted_ = false;
    std::optional<MidiSystemError> startFailure_;
    struct MeterSubscription {
        std::int64_t track = 0;
        Handler handler;
    };
    std::map<std::uint64_t, MeterSubscription> meterSubscribers_;
    std::uint64_t nextSubscription_ = 0;
    std::vector<Connection> forwarding_;
    ConnectionMaker connections_;
};

}  // namespace veldrin
