#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "VeldrinCore/Engine/EncoderFrames.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Clock;
class ControllerDriver;
class EngineActivity;
class EngineLayers;
class EngineMeters;
class EnginePans;
class EngineTargets;
class EngineWheels;
struct HoldState;
class LayerFeedback;
class Scheduler;
class UIRefresh;

// A turned control: absolute turns with their de-jitter window and ring re-sends, relative
// steps, soft take-over of faders, turns while the push is held, the Twister's hardware Shift
// turns, and the touch highlight every hand movement leaves.
class EngineTurns {
  public:
    // A slot's de-jitter window after a layer change or the end of a hold: turns move the
    // engine's value by the encoder's real movement until the window closes.
    struct Settling {
        static constexpr double kWindowSeconds = 2.0;
        EncoderFrames frames;
        double until = 0;
    };

    // What a turn reaches. The holds of pushed controls belong to EnginePushes and the switch
    // LEDs to EngineFeedback, both above this part; they are reached through the hooks.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        UIRefresh& uiRefresh;
        Scheduler& scheduler;
        const Clock& clock;
        const Published<bool>& ledTestEnabled;
        EngineActivity& activity;
        EngineTargets& targets;
        EngineMeters& meters;
        EnginePans& pans;
        EngineWheels& wheels;
        // The hold of a control whose push is held; null when none.
        std::function<HoldState*(int slot)> hold;
        // The held control turned: its long press no longer fires.
        std::function<void(int slot)> cancelLongPress;
        // Shows the other layer of a held control.
        std::function<void(int slot)> shiftWhileHeld;
        std::function<void(const EncoderMapping&)> sendIndicator;
    };

    explicit EngineTurns(Uses uses);
    // Opens the slot's window for 2 s, the encoder standing at `frames`.
    void settle(int slot, EncoderFrames frames);
    // The slot's open window; null when none.
    const Settling* settling(int slot) const;
    // Ends the window and gives its frames, for a hold that carries them on.
    std::optional<EncoderFrames> takeSettlingFrames(int slot);
    // Ends the window and its pending sync.
    void endSettling(int slot);
    void cancelSync(int slot) { syncTasks_.erase(slot); }
    bool hasPendingSync(int slot) const { return syncTasks_.contains(slot); }
    // A fader has caught up with layer id `id`'s value and moves it directly.
    bool isFaderCaught(int id) const { return faderCaught_.contains(id); }
    // The layer's value moved without the fader: it must be caught again.
    void releaseFader(int id) { faderCaught_.erase(id); }

    // To be called after anything that may have moved the slot to its other layer, with the
    // id that was active before: the new layer's ring, brightness and LED, and a de-jitter
    // window from where the encoder stands.
    void layerChanged(int slot, int oldID);

    // An absolute value 0–127 for slot `slot` (0–255).
    void turned(int slot, std::uint8_t raw);
    // A relative step, already scaled by the driver; a non-finite delta is ignored.
    void stepped(int slot, double delta);
    // A step of the control's second value.
    void steppedSecond(int slot, double delta);
    // A turn the Twister sent on its own Shift channel.
    void turnedWithTwisterShift(int slot, std::uint8_t raw);
    // The soft take-over of a control whose position the engine cannot set.
    void faderMoved(int slot, std::uint8_t raw);
    // A turn while the push is held; true when the turn was consumed here.
    bool heldTurn(std::uint8_t raw, const EncoderMapping& main);
    // Puts the engine's value back on the ring and ends the slot's de-jitter window.
    void syncEncoder(int slot);
    // Adds `delta` (of 127 for the whole range) to layer id `layer`'s exact value.
    void step(int layer, double delta);

    // The touch highlight: `touchedSlot` is the slot until 0.7 s after the last touch.
    void markTouched(int slot);
    const Published<std::optional<int>>& touchedSlot() const { return touchedSlot_; }
    // Runs `syncEncoder(slot)` 0.08 s after the last call for that slot.
    void scheduleSync(int slot);

  private:
    void sendRing(const EncoderMapping& mapping, std::uint8_t value);
    void store(int id, std::uint8_t value);
    void callTarget(int id, std::uint8_t value);
    std::uint8_t smoothed(int slot, int id, const EncoderMapping& mapping, std::uint8_t raw);
    void startEmptyRingTask(int slot);
    void startWrapTask(int slot, int id, std::uint8_t wrapped);
    void armTouchClear(double seconds);
    void armSync(int slot, double seconds);

    Uses uses_;
    Published<std::optional<int>> touchedSlot_;
    Task touchClearTask_;
    // Ring re-sends after an empty control is turned or a control wraps, per slot.
    std::map<int, Task> emptyRingTasks_;
    // The last position of each control the engine cannot move (soft take-over).
    std::map<int, std::uint8_t> faderPositions_;
    // Per layer: the value with the fractions relative steps left over.
    std::map<int, double> exactValues_;
    // Due times of the pending touch clear and syncs. A newer call only moves the due time;
    // the pending task re-arms itself for the rest, so fast turning schedules no new task.
    double touchClearDue_ = 0;
    std::array<double, AppConfig::slotCount> syncDue_{};
    std::map<int, Settling> settling_;
    std::map<int, Task> syncTasks_;
    std::set<int> faderCaught_;
};

}  // namespace veldrin
