#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Engine/EncoderFrames.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/EngineLifetime.h"
#include "VeldrinCore/Engine/LayerArray.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class AppLinkMeters;
class ControllerDriver;
class EngineLayers;
struct EngineServices;
class KeyValueStore;
class LayerFeedback;
class UIRefresh;

// Audio levels beside and on the controls. Screen meters: for the bank the controller shows,
// every control whose target has a level source gets that source's level on the driver's
// screen (and in `screenMeters` for the dashboard and web pages). Meter view: the rings
// themselves show the levels. Also the request for Live's session box.
class EngineMeters {
  public:
    // The app's preference for meters in its window; missing or not a Boolean reads as true.
    static constexpr const char* windowScreenMetersKey = "window.screenMeters";
    static bool windowShowsScreenMeters(const KeyValueStore& defaults);
    // Whether per-app audio meters are on; missing reads as false.
    static constexpr const char* appAudioKey = "meters.appAudio";

    // What the meters read and show. The bank, the meter view and the de-jitter of a ring a
    // meter gave back belong to parts above this one and are reached through the hooks.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        UIRefresh& uiRefresh;
        const Published<bool>& ledTestEnabled;
        const Published<MIDIConnectionState>& connection;
        bool connectsToHardware;
        const KeyValueStore& defaults;
        EngineLifetime lifetime;
        // The level sources; each may be absent.
        const EngineServices& services;
        // Who asks Live for its session box: the engine, one request per engine.
        const void* boxRequester;
        std::function<bool()> isMeterView;
        std::function<int()> shownBank;
        std::function<void(int slot, EncoderFrames frames)> settle;
        std::function<void(int slot)> scheduleSync;
    };

    explicit EngineMeters(Uses uses) : uses_(std::move(uses)) {}
    // An engine that goes gives back its request for Live's session box.
    ~EngineMeters();
    EngineMeters(const EngineMeters&) = delete;
    EngineMeters& operator=(const EngineMeters&) = delete;

    // Recomputes the shown bank's metered slots; the subscriptions are replaced only when the
    // slots or their sources changed.
    void updateScreenMeters();
    // The level 0…1 shown per slot; a slot keeps its entry after its source goes.
    const std::map<int, double>& screenMeters() const;
    // Slot → level source key of the shown bank's screen meters.
    const std::map<int, std::string>& screenMeterChannels() const { return screenMeterChannels_; }
    // The source key of a mapping's screen meter, none when it has no level source.
    std::optional<std::string> screenMeterSource(const EncoderMapping& mapping) const;
    // "link:" + app + "/" + control, when the app offers that control as a meter.
    static std::optional<std::string> linkMeterSource(const EncoderMapping& mapping,
                                                      const AppLinkMeters* apps);

    // Tells Live whether this engine wants its session box.
    void updateLiveBox();

    // The meter view on the rings.
    void startMeterView();
    void stopMeterView();
    // Re-reads the level sources: restarts the view when it is on, then the screen meters.
    void meterSourcesChanged();
    bool hasMeterableControls() const;
    // Slot → source of each control the meter view shows; empty while the view is off.
    const std::map<int, std::string>& meteredChannels() const { return meteredChannels_; }
    // The meter view is on and its ring at `slot` shows a level.
    bool showsMeter(int slot) const;
    // The level 0–127 the meter view last showed for layer id `id`; none when it shows none.
    std::optional<std::uint8_t> meterValue(int id) const { return meterValues_[id]; }

    // Set by the web server while a page shows levels.
    void setWantsLevels(bool wants);

  private:
    // A UA Console channel's two meter paths, shared by the handlers of its subscriptions.
    struct ChannelMeters {
        std::string channel;
        std::string paths[2];
    };

    std::map<int, std::string> screenMeterMap() const;
    void subscribeScreenMeter(int slot, const std::string& key);
    void screenReading(int slot, const std::string& key, double left, double right);
    void screenChannelReading(int slot, const ChannelMeters& meters, int index, const Json& value);
    void showScreenMeter(int slot, double left, double right);

    void subscribeMeterView(int slot, const std::string& key);
    void meterChanged(int slot, const ChannelMeters& meters);
    void showMeter(int slot, const std::string& channel, double level);

    Uses uses_;
    // The meter view: subscriptions made for the metered channels and the last dB per UA
    // Console meter path.
    std::vector<Connection> meterSubscriptions_;
    std::map<std::string, double> meterLevels_;
    bool wantsLevels_ = false;   // a web page shows levels
    bool wantsLiveBox_ = false;  // last told to Live
    // Screen meters of the shown bank: slot → source key, the subscriptions made for exactly
    // that map, the last dB per UA Console meter path and the level 0…1 shown per slot.
    std::map<int, std::string> screenMeterChannels_;
    std::vector<Connection> screenMeterSubscriptions_;
    std::map<std::string, double> screenMeterLevels_;
    std::map<int, double> screenMeters_;
    std::map<int, std::string> meteredChannels_;
    LayerArray<std::optional<std::uint8_t>> meterValues_;
};

}  // namespace veldrin
