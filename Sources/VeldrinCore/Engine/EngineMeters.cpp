#include "VeldrinCore/Engine/EngineMeters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <variant>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineServices.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/MappingRef.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Midi/MIDIValue.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/AppIdentifiers.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Targets/AppLink/AppLinkMeters.h"
#include "VeldrinCore/Targets/Live/LiveSession.h"
#include "VeldrinCore/Targets/Local/AppAudioMeters.h"
#include "VeldrinCore/Targets/Mackie/MackieMeters.h"
#include "VeldrinCore/Targets/OBS/OBSMeters.h"
#include "VeldrinCore/Targets/UA/UAMixerValues.h"

namespace veldrin {

namespace {

// The UA Mixer Engine reports meters in dB; −77 dB and below is silence, 0 dB full scale.
constexpr double kSilenceDecibels = 77.0;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The decimal number after `prefix` in "live:-1" or "daw:3"; none when the rest is not one.
std::optional<std::int64_t> numberAfter(std::string_view key, std::string_view prefix) {
    if (!startsWith(key, prefix)) return std::nullopt;
    const std::string_view rest = key.substr(prefix.size());
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return number;
}

// A meter reading in dB as a level 0…1.
double levelFromDecibels(double decibels) {
    if (std::isnan(decibels)) return 0;
    return std::clamp((decibels + kSilenceDecibels) / kSilenceDecibels, 0.0, 1.0);
}

// The larger of two levels; the first when they cannot be compared.
double larger(double a, double b) {
    return b > a ? b : a;
}

std::string meterPath(const std::string& channel, int index) {
    return channel + "/meters/" + std::to_string(index) + "/MeterLevel";
}

// Subscribes `key` with the source that serves its prefix ("live:", "daw:", "obs:", "app:" and,
// when `withLinks`, "link:") and keeps the connection; false for a key none of them serves
// (a UA Console channel).
template <typename OneLevel, typename TwoLevels, typename Keep>
bool subscribeSourceMeter(const EngineServices& services, const std::string& key, bool withLinks,
                          OneLevel oneLevel, TwoLevels twoLevels, Keep keep) {
    if (startsWith(key, "live:")) {
        const auto track = numberAfter(key, "live:");
        if (track && services.live) keep(services.live->subscribeMeter(*track, oneLevel));
    } else if (startsWith(key, "daw:")) {
        const auto strip = numberAfter(key, "daw:");
        if (strip && services.mackie) keep(services.mackie->subscribeMeter(*strip, oneLevel));
    } else if (startsWith(key, "obs:")) {
        if (services.obsMeters) keep(services.obsMeters->subscribeMeter(key.substr(4), twoLevels));
    } else if (startsWith(key, "app:")) {
        if (services.appAudio) keep(services.appAudio->subscribeMeter(key, twoLevels));
    } else if (withLinks && startsWith(key, "link:")) {
        if (services.appLink) keep(services.appLink->subscribeMeter(key, twoLevels));
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool EngineMeters::windowShowsScreenMeters(const KeyValueStore& defaults) {
    // Read for every changed level; the key is made once.
    static const std::string key = windowScreenMetersKey;
    const auto stored = defaults.value(key);
    if (!stored) return true;
    const bool* flag = std::get_if<bool>(&*stored);
    return flag ? *flag : true;
}

const std::map<int, double>& EngineMeters::screenMeters() const {
    return screenMeters_;
}

// ---- Screen meters ----

std::optional<std::string> EngineMeters::linkMeterSource(const EncoderMapping& m,
                                                         const AppLinkMeters* apps) {
    if (m.kind != TargetKind::appLink || m.linkControl.empty() || !apps) return std::nullopt;
    if (!apps->offersMeter(m.linkApp, m.linkControl)) return std::nullopt;
    return "link:" + m.linkApp + "/" + m.linkControl;
}

std::optional<std::string> EngineMeters::screenMeterSource(const EncoderMapping& m) const {
    if (m.kind == TargetKind::none || m.isLocked) return std::nullopt;
    if (m.kind == TargetKind::uaConsole && !m.parameter.empty()) return m.parameter;
    if (auto obs = EngineLayers::obsMeterSource(m)) return obs;
    if (m.kind == TargetKind::daw) return "daw:" + std::to_string(m.dawStrip);
    if (auto live = EngineLayers::liveMeterSource(m)) return live;
    if (auto link = linkMeterSource(m, uses_.services.appLink)) return link;
    const bool appAudio = uses_.defaults.boolValue(appAudioKey).value_or(false);
    if (!appAudio) return std::nullopt;
    switch (m.kind) {
        case TargetKind::systemVolume:
            return "app:system";
        case TargetKind::appleMusicVolume:
            return std::string("app:") + AppIdentifiers::appleMusic;
        case TargetKind::spotifyVolume:
            return std::string("app:") + AppIdentifiers::spotify;
        default:
            return std::nullopt;
    }
}

std::map<int, std::string> EngineMeters::screenMeterMap() const {
    std::map<int, std::string> channels;
    const auto& driver = uses_.driver;
    if (!uses_.connectsToHardware || !(driver.showsMeters() || wantsLevels_) ||
        !uses_.connection->isConnected()) {
        return channels;
    }
    const int bank = uses_.shownBank();
    const auto& config = uses_.configSource.config();
    for (int control = 0; control < uses_.driver.layout().controlsPerBank; ++control) {
        const auto slot = static_cast<int>(AppConfig::slot(bank, control));
        if (!AppConfig::isSlot(slot)) continue;
        const MappingRef mapping(config, uses_.layers.activeID(slot));
        if (auto key = screenMeterSource(*mapping)) channels[slot] = std::move(*key);
    }
    return channels;
}

void EngineMeters::updateScreenMeters() {
    auto channels = screenMeterMap();
    if (channels == screenMeterChannels_) return;

    disconnectAll(screenMeterSubscriptions_);
    screenMeterLevels_.clear();
    const auto oldChannels = std::move(screenMeterChannels_);
    for (const auto& [slot, key] : oldChannels) {
        if (!channels.contains(slot)) showScreenMeter(slot, 0, 0);
    }
    screenMeterChannels_ = std::move(channels);
    // Subscribing may call a handler at once; walk a copy of the keys.
    const auto current = screenMeterChannels_;
    for (const auto& [slot, key] : current) subscribeScreenMeter(slot, key);
}

void EngineMeters::subscribeScreenMeter(int slot, const std::string& key) {
    const auto& services = uses_.services;
    auto life = uses_.lifetime;
    auto oneLevel = [this, life, slot, key](double level) {
        if (const auto alive = life.lock()) screenReading(slot, key, level, level);
    };
    auto twoLevels = [this, life, slot, key](double left, double right) {
        if (const auto alive = life.lock()) screenReading(slot, key, left, right);
    };
    auto keep = [&](Connection connection) {
        screenMeterSubscriptions_.push_back(std::move(connection));
    };

    if (subscribeSourceMeter(services, key, true, oneLevel, twoLevels, keep)) return;
    if (services.uaMixer) {
        auto meters = std::make_shared<const ChannelMeters>(
            ChannelMeters{key, {meterPath(key, 0), meterPath(key, 1)}});
        for (int i = 0; i < 2; ++i) {
            const std::string& path = meters->paths[i];
            screenMeterSubscriptions_.push_back(
                services.uaMixer->subscribe(path, [this, life, slot, meters, i](const Json& value) {
                    if (const auto alive = life.lock()) {
                        screenChannelReading(slot, *meters, i, value);
                    }
                }));
        }
    }
}

void EngineMeters::screenReading(int slot, const std::string& key, double left, double right) {
    const auto& channels = screenMeterChannels_;
    const auto found = channels.find(slot);
    if (found == channels.end() || found->second != key) return;
    showScreenMeter(slot, left, right);
}

void EngineMeters::screenChannelReading(int slot, const ChannelMeters& meters, int index,
                                        const Json& value) {
    if (!value.is_number()) return;
    const std::string& path = meters.paths[index];
    if (auto stored = screenMeterLevels_.find(path); stored != screenMeterLevels_.end()) {
        stored->second = value.get<double>();
    } else {
        screenMeterLevels_.emplace(path, value.get<double>());
    }
    const auto found = screenMeterChannels_.find(slot);
    if (found == screenMeterChannels_.end() || found->second != meters.channel) return;
    double levels[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const auto reading = screenMeterLevels_.find(meters.paths[i]);
        if (reading != screenMeterLevels_.end()) levels[i] = levelFromDecibels(reading->second);
    }
    showScreenMeter(slot, levels[0], levels[1]);
}

void EngineMeters::showScreenMeter(int slot, double left, double right) {
    const double level = larger(left, right);
    const auto [entry, added] = screenMeters_.try_emplace(slot, level);
    const bool changed = added || entry->second != level;
    entry->second = level;
    uses_.driver.meter(slot, left, right);
    if (changed && uses_.driver.layout().hasSecondDisplay &&
        windowShowsScreenMeters(uses_.defaults)) {
        uses_.uiRefresh.schedule();
    }
}

void EngineMeters::updateLiveBox() {
    auto* live = uses_.services.live;
    if (!live) return;
    const auto& config = uses_.configSource.config();
    const int bank = uses_.shownBank();
    const auto wantsBox = [](const EncoderMapping& m) {
        if (m.kind != TargetKind::live) return false;
        if (m.liveTrack < 0 && (usesTrack(m.liveTurn) || usesTrack(m.livePush))) return true;
        switch (m.livePush) {
            case LivePush::boxLeft:
            case LivePush::boxRight:
            case LivePush::previousBoxPage:
            case LivePush::nextBoxPage:
                return true;
            default:
                return false;
        }
    };
    bool wanted = false;
    for (int control = 0; control < AppConfig::encodersPerBank && !wanted; ++control) {
        const auto slot = static_cast<std::size_t>(AppConfig::slot(bank, control));
        wanted = (slot < config.mappings.size() && wantsBox(config.mappings[slot])) ||
                 (slot < config.shiftMappings.size() && wantsBox(config.shiftMappings[slot]));
    }
    wantsLiveBox_ = wanted;
    live->setBoxWanted(wanted, uses_.boxRequester);
}

EngineMeters::~EngineMeters() {
    if (wantsLiveBox_ && uses_.services.live) {
        uses_.services.live->setBoxWanted(false, uses_.boxRequester);
    }
}

// ---- Meter view ----

void EngineMeters::startMeterView() {
    meteredChannels_ = uses_.layers.meterableChannels();
    // Subscribing may call a handler at once; walk a copy of the keys.
    const auto channels = meteredChannels_;
    for (const auto& [slot, key] : channels) subscribeMeterView(slot, key);
}

void EngineMeters::subscribeMeterView(int slot, const std::string& key) {
    const auto& services = uses_.services;
    auto life = uses_.lifetime;
    auto oneLevel = [this, life, slot, key](double level) {
        if (const auto alive = life.lock()) showMeter(slot, key, level);
    };
    auto twoLevels = [this, life, slot, key](double left, double right) {
        if (const auto alive = life.lock()) showMeter(slot, key, larger(left, right));
    };
    auto keep = [&](Connection connection) {
        meterSubscriptions_.push_back(std::move(connection));
    };

    if (subscribeSourceMeter(services, key, false, oneLevel, twoLevels, keep)) return;
    if (services.uaMixer) {
        auto meters = std::make_shared<const ChannelMeters>(
            ChannelMeters{key, {meterPath(key, 0), meterPath(key, 1)}});
        for (int i = 0; i < 2; ++i) {
            const std::string& path = meters->paths[i];
            meterSubscriptions_.push_back(
                services.uaMixer->subscribe(path, [this, life, slot, meters, i](const Json& value) {
                    if (!value.is_number()) return;
                    const auto alive = life.lock();
                    if (!alive) return;
                    auto& levels = meterLevels_;
                    const std::string& levelPath = meters->paths[i];
                    if (auto stored = levels.find(levelPath); stored != levels.end()) {
                        stored->second = value.get<double>();
                    } else {
                        levels.emplace(levelPath, value.get<double>());
                    }
                    meterChanged(slot, *meters);
                }));
        }
    }
}

void EngineMeters::meterChanged(int slot, const ChannelMeters& meters) {
    const auto found = meteredChannels_.find(slot);
    if (found == meteredChannels_.end() || found->second != meters.channel) return;
    std::optional<double> loudest;
    for (const auto& path : meters.paths) {
        const auto reading = meterLevels_.find(path);
        if (reading == meterLevels_.end()) continue;
        loudest = loudest ? larger(*loudest, reading->second) : reading->second;
    }
    showMeter(slot, meters.channel, loudest ? levelFromDecibels(*loudest) : 0.0);
}

void EngineMeters::showMeter(int slot, const std::string& channel, double level) {
    const auto found = meteredChannels_.find(slot);
    if (found == meteredChannels_.end() || found->second != channel) return;
    const auto value = static_cast<std::uint8_t>(MIDIValue::cc(level));
    const int layer = uses_.layers.activeID(slot);
    if (meterValues_[layer] == value) return;
    meterValues_[layer] = value;
    uses_.uiRefresh.schedule();
    if (*uses_.ledTestEnabled) return;
    const MappingRef mapping(uses_.configSource.config(), layer);
    auto& driver = uses_.driver;
    driver.ring(*mapping, value, uses_.layers.isActive(*mapping));
    driver.meterLevel(*mapping, value);
}

void EngineMeters::stopMeterView() {
    disconnectAll(meterSubscriptions_);
    meterLevels_.clear();
    const auto metered = std::move(meteredChannels_);
    meteredChannels_.clear();

    for (const auto& [slot, key] : metered) {
        const int layer = uses_.layers.activeID(slot);
        const auto shown = meterValues_[layer];
        meterValues_[layer] = std::nullopt;
        uses_.uiRefresh.schedule();
        if (*uses_.ledTestEnabled) continue;
        const std::uint8_t stored = uses_.layerFeedback.value(layer);
        {
            const MappingRef mapping(uses_.configSource.config(), layer);
            uses_.driver.ring(*mapping, stored, uses_.layers.isActive(*mapping));
            uses_.driver.meterLevel(*mapping, std::nullopt);
        }
        // The encoder still answers from the meter value it showed; smooth turns from there
        // as after a hold.
        EncoderFrames frames(static_cast<double>(shown.value_or(stored)));
        frames.moved(stored);
        uses_.settle(slot, std::move(frames));
        uses_.scheduleSync(slot);
    }
}

bool EngineMeters::showsMeter(int slot) const {
    return uses_.isMeterView() && meteredChannels_.contains(slot);
}

void EngineMeters::meterSourcesChanged() {
    if (uses_.isMeterView()) {
        stopMeterView();
        startMeterView();
    }
    updateScreenMeters();
}

bool EngineMeters::hasMeterableControls() const {
    return !uses_.layers.meterableChannels().empty();
}

void EngineMeters::setWantsLevels(bool wants) {
    if (wantsLevels_ == wants) return;
    wantsLevels_ = wants;
    updateScreenMeters();
}

}  // namespace veldrin
