#include "VeldrinCore/Engine/EngineAutoMap.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Model/DeviceSetup.h"

namespace veldrin {

namespace {

constexpr std::int64_t kShiftOffset = AppConfig::slotCount;
constexpr int kLiveBoxWidth = 8;
constexpr int kLiveMixerControls = 24;
constexpr int kLiveDevicePageControls = 16;
constexpr int kLiveBoxControls = 4;

// What a fresh mapping keeps of the control's existing one.
struct CarryOver {
    bool colors = false;
    bool icon = false;
};

// The factory mapping of `slot` with the control's hardware numbers (from its main layer)
// and, as asked, the colours and icon of `existing`.
EncoderMapping freshMapping(std::int64_t slot, const EncoderMapping& main,
                            const EncoderMapping& existing, CarryOver carry) {
    EncoderMapping fresh = EncoderMapping::factoryDefault(slot);
    fresh.encoderCC = main.encoderCC;
    fresh.pushCC = main.pushCC;
    fresh.pushMode = main.pushMode;
    fresh.ringStyle = main.ringStyle;
    if (carry.colors) {
        fresh.offColor = existing.offColor;
        fresh.onColor = existing.onColor;
    }
    if (carry.icon) fresh.icon = existing.icon;
    return fresh;
}

EncoderMapping freshMain(const AppConfig& config, std::int64_t slot, CarryOver carry) {
    const EncoderMapping main = config.mapping(slot);
    return freshMapping(slot, main, main, carry);
}

// The Shift layer takes its hardware numbers from the main layer, so a fresh one is the
// factory record under the Shift-layer id.
EncoderMapping freshShift(std::int64_t slot) {
    EncoderMapping fresh = EncoderMapping::factoryDefault(slot);
    fresh.id = slot + kShiftOffset;
    return fresh;
}

const EncoderMapping* storedShift(const AppConfig& config, std::int64_t slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= config.shiftMappings.size()) return nullptr;
    return &config.shiftMappings[static_cast<std::size_t>(slot)];
}

struct DevicePageControl {
    LiveTurn turn;
    LivePush push;
};

// Controls 9–16 of the device pages layout; the first eight turn page parameters.
constexpr std::array<DevicePageControl, 8> kDevicePageNavigation{{
    {LiveTurn::volume, LivePush::previousPage},
    {LiveTurn::pan, LivePush::nextPage},
    {LiveTurn::sendA, LivePush::deviceOn},
    {LiveTurn::sendB, LivePush::lockDevice},
    {LiveTurn::none, LivePush::previousDevice},
    {LiveTurn::none, LivePush::nextDevice},
    {LiveTurn::none, LivePush::previousTrack},
    {LiveTurn::none, LivePush::nextTrack},
}};

struct MixerRow {
    LiveTurn turn;
    LivePush push;
};

constexpr std::array<MixerRow, 3> kMixerRows{{
    {LiveTurn::volume, LivePush::mute},
    {LiveTurn::pan, LivePush::solo},
    {LiveTurn::sendA, LivePush::select},
}};

constexpr std::array<LivePush, kLiveBoxControls> kBoxNavigation{
    LivePush::previousBoxPage, LivePush::boxLeft, LivePush::boxRight, LivePush::nextBoxPage};

}  // namespace

// MARK: Layout

int EngineAutoMap::controlCount() const {
    return std::clamp(uses_.driver.layout().controlsPerBank, 0, AppConfig::encodersPerBank);
}

bool EngineAutoMap::isValidBank(int bank) const {
    return bank >= 0 && bank < std::min(uses_.driver.layout().bankCount, AppConfig::bankCount);
}

bool EngineAutoMap::isLocked(std::int64_t slot) const {
    const auto& mappings = uses_.configSource.config().mappings;
    if (slot < 0 || static_cast<std::size_t>(slot) >= mappings.size()) return false;
    return mappings[static_cast<std::size_t>(slot)].isLocked;
}

std::vector<std::vector<int>> EngineAutoMap::padlessColumns() const {
    const auto& layout = uses_.driver.layout();
    std::vector<std::vector<int>> columns;
    for (int column = 0; column < layout.gridColumns(); ++column) {
        std::vector<int> controls;
        for (int row = 0; row < layout.gridRows(); ++row) {
            const auto control = layout.control(row, column);
            if (!control || *control >= controlCount()) continue;
            if (layout.kind(static_cast<int>(AppConfig::slot(0, *control))) == ControlKind::pad) {
                continue;
            }
            controls.push_back(*control);
        }
        if (!controls.empty()) columns.push_back(std::move(controls));
    }
    return columns;
}

std::vector<int> EngineAutoMap::controlsByRow() const {
    const auto& layout = uses_.driver.layout();
    std::vector<int> controls;
    for (int row = 0; row < layout.gridRows(); ++row) {
        for (int column = 0; column < layout.gridColumns(); ++column) {
            const auto control = layout.control(row, column);
            if (control && *control < controlCount()) controls.push_back(*control);
        }
    }
    return controls;
}

// MARK: UA Console

bool EngineAutoMap::hasControl(const std::string& name, const UAChannel& channel) {
    if (!name.starts_with("sends/")) return true;
    std::vector<std::string_view> parts;
    std::string_view rest(name);
    while (!rest.empty()) {
        const auto end = std::min(rest.find('/'), rest.size());
        if (end > 0) parts.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    // "sends/" without a send number names no particular send.
    if (parts.size() < 2) return true;
    std::string_view number = parts[1];
    const bool negative = number.starts_with('-');
    if (number.starts_with('+') || negative) number.remove_prefix(1);
    if (number.empty() || number.starts_with('+') || number.starts_with('-')) return true;
    std::uint64_t send = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), send);
    if (end != number.data() + number.size()) return true;      // not a whole number
    if (error == std::errc::result_out_of_range) return false;  // far beyond any send
    if (negative) return send == 0;
    return send < channel.sends.size();
}

std::vector<EngineAutoMap::KnobChannel> EngineAutoMap::knobs(
    const UAChannelMapping& request) const {
    std::vector<KnobChannel> result;
    if (!isValidBank(request.bank)) return result;
    int control = std::max(request.startKnob, 0);
    for (const auto& channel : request.channels) {
        while (control < controlCount() && isLocked(AppConfig::slot(request.bank, control))) {
            ++control;
        }
        if (control >= controlCount()) break;
        result.push_back({AppConfig::slot(request.bank, control), channel});
        ++control;
    }
    return result;
}

std::vector<std::int64_t> EngineAutoMap::mapUAChannels(const UAChannelMapping& request) {
    const auto pairs = knobs(request);
    AppConfig config = uses_.configSource.config();
    std::vector<std::int64_t> written;
    for (const auto& [slot, channel] : pairs) {
        EncoderMapping main = freshMain(config, slot, {.colors = true, .icon = true});
        main.name.clear();
        main.kind = TargetKind::uaConsole;
        main.parameter = channel.path;
        main.uaTurn = hasControl(request.turn, channel) ? request.turn : kFallbackUATurn;
        main.uaPush = request.push;

        EncoderMapping shift = freshShift(slot);
        if (request.shiftTurn && hasControl(*request.shiftTurn, channel)) {
            shift.kind = TargetKind::uaConsole;
            shift.parameter = channel.path;
            shift.uaTurn = *request.shiftTurn;
            shift.uaPush = request.push;
        }
        config.setMapping(main);
        config.setMapping(shift);
        written.push_back(slot);
    }
    uses_.configSource.setConfig(std::move(config));
    return written;
}

// MARK: Hue

std::vector<EngineAutoMap::HuePlacement> EngineAutoMap::slots(
    const HueLightMapping& request) const {
    std::vector<HuePlacement> result;
    const auto columns = padlessColumns();
    if (columns.empty() || request.controls.empty() || request.resources.empty()) return result;
    if (request.bank < 0) return result;
    const std::size_t n = columns.size();
    for (std::size_t i = 0; i < request.resources.size(); ++i) {
        const auto bank = static_cast<std::size_t>(request.bank) + i / n;
        if (bank >= AppConfig::bankCount || !isValidBank(static_cast<int>(bank))) break;
        const auto& resource = request.resources[i];
        const auto& column = columns[i % n];
        const auto controls = request.controlsFor(resource);
        for (std::size_t k = 0; k < controls.size() && k < 2 * column.size(); ++k) {
            const bool onShift = k >= column.size();
            const int control = column[onShift ? k - column.size() : k];
            const auto slot = AppConfig::slot(static_cast<int>(bank), control);
            if (isLocked(slot)) continue;
            result.push_back({onShift ? slot + kShiftOffset : slot, resource, controls[k]});
        }
    }
    return result;
}

std::vector<std::int64_t> EngineAutoMap::mapHueLights(const HueLightMapping& request) {
    const auto placements = slots(request);
    AppConfig config = uses_.configSource.config();
    std::vector<std::int64_t> written;
    for (const auto& placement : placements) {
        const std::int64_t slot = placement.id % kShiftOffset;
        const EncoderMapping main = config.mapping(slot);
        const EncoderMapping existing = config.mapping(placement.id);
        EncoderMapping fresh = freshMapping(slot, main, existing, {.colors = true, .icon = true});
        fresh.id = placement.id;
        fresh.kind = TargetKind::hueLight;
        fresh.parameter = placement.resource;
        fresh.hueControl = placement.control;
        config.setMapping(fresh);
        written.push_back(placement.id);
    }
    uses_.configSource.setConfig(std::move(config));
    return written;
}

// MARK: Runs of controls

std::vector<std::int64_t> EngineAutoMap::smartControlSlots(int bank, int first, int count) const {
    std::vector<std::int64_t> result;
    if (!isValidBank(bank)) return result;
    const auto& layout = uses_.driver.layout();
    for (int control = std::max(first, 0); control < controlCount(); ++control) {
        if (static_cast<int>(result.size()) >= count) break;
        const auto slot = AppConfig::slot(bank, control);
        if (layout.kind(static_cast<int>(slot)) == ControlKind::pad) continue;
        result.push_back(slot);
    }
    return result;
}

std::vector<std::int64_t> EngineAutoMap::mapSmartControls(int bank, int first, int count) {
    const auto slots = smartControlSlots(bank, first, count);
    AppConfig config = uses_.configSource.config();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EncoderMapping mapping = freshMain(config, slots[i], {.colors = true});
        mapping.kind = TargetKind::midi;
        mapping.name = "Smart " + std::to_string(i + 1);
        mapping.midiChannel = smartControlChannel;
        mapping.midiTurn = MIDITurnMode::absolute;
        mapping.midiTurnCC = smartControlFirstCC + static_cast<std::int64_t>(i);
        mapping.midiPush = MIDIPushKind::none;
        config.setMapping(mapping);
    }
    uses_.configSource.setConfig(std::move(config));
    return slots;
}

std::vector<std::int64_t> EngineAutoMap::mapLiveParameters(int bank, int first, int count) {
    const auto slots = smartControlSlots(bank, first, count);
    AppConfig config = uses_.configSource.config();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EncoderMapping mapping = freshMain(config, slots[i], {.colors = true});
        mapping.kind = TargetKind::live;
        mapping.liveTurn = LiveTurn::parameter;
        mapping.liveParameter = static_cast<std::int64_t>(i) + 1;
        mapping.livePush = LivePush::none;
        config.setMapping(mapping);
    }
    uses_.configSource.setConfig(std::move(config));
    return slots;
}

std::vector<std::int64_t> EngineAutoMap::mapLiveMixer(int bank) {
    const auto slots = smartControlSlots(bank, 0, kLiveMixerControls);
    AppConfig config = uses_.configSource.config();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& row = kMixerRows.at(i / kLiveBoxWidth);
        EncoderMapping mapping = freshMain(config, slots[i], {.colors = true});
        mapping.kind = TargetKind::live;
        // A negative track is a place in Live's highlighted box of eight tracks.
        mapping.liveTrack = -(static_cast<std::int64_t>(i % kLiveBoxWidth) + 1);
        mapping.liveTurn = row.turn;
        mapping.livePush = row.push;
        // The mute LED is lit while the track plays.
        if (row.push == LivePush::mute) mapping.indicator = IndicatorMode::inverted;
        config.setMapping(mapping);
    }
    uses_.configSource.setConfig(std::move(config));

    AppConfig withBox = uses_.configSource.config();
    std::size_t next = 0;
    for (const auto slot : slots) {
        if (next >= kBoxNavigation.size()) break;
        if (!uses_.driver.layout().canPress(static_cast<int>(slot))) continue;
        EncoderMapping shift = freshShift(slot);
        shift.kind = TargetKind::live;
        shift.liveTurn = LiveTurn::none;
        shift.livePush = kBoxNavigation[next++];
        withBox.setMapping(shift);
    }
    uses_.configSource.setConfig(std::move(withBox));
    return slots;
}

std::vector<std::int64_t> EngineAutoMap::mapLiveDevicePages(int bank) {
    const auto slots = smartControlSlots(bank, 0, kLiveDevicePageControls);
    AppConfig config = uses_.configSource.config();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EncoderMapping mapping = freshMain(config, slots[i], {.colors = true});
        mapping.kind = TargetKind::live;
        mapping.liveTrack = 0;  // the selected track
        if (i < kLiveBoxWidth) {
            mapping.liveTurn = LiveTurn::bankParameter;
            mapping.liveParameter = static_cast<std::int64_t>(i) + 1;
            mapping.livePush = LivePush::none;
        } else {
            const auto& navigation = kDevicePageNavigation.at(i - kLiveBoxWidth);
            mapping.liveTurn = navigation.turn;
            mapping.livePush = navigation.push;
        }
        config.setMapping(mapping);
    }
    uses_.configSource.setConfig(std::move(config));
    return slots;
}

// MARK: OBS

std::vector<std::int64_t> EngineAutoMap::sceneSlots(int bank, int count) const {
    std::vector<std::int64_t> result;
    if (!isValidBank(bank)) return result;
    const auto& layout = uses_.driver.layout();
    std::vector<std::int64_t> candidates;
    for (const int control : controlsByRow()) candidates.push_back(AppConfig::slot(bank, control));
    const auto isPad = [&](std::int64_t slot) {
        return layout.kind(static_cast<int>(slot)) == ControlKind::pad;
    };
    const bool hasPads = std::any_of(candidates.begin(), candidates.end(), isPad);
    for (const auto slot : candidates) {
        if (static_cast<int>(result.size()) >= count) break;
        const bool fits = hasPads ? isPad(slot) : layout.canPress(static_cast<int>(slot));
        if (fits && !isLocked(slot)) result.push_back(slot);
    }
    return result;
}

std::vector<std::int64_t> EngineAutoMap::mapOBSScenes(const std::vector<std::string>& scenes,
                                                      int bank) {
    const auto slots = sceneSlots(
        bank, static_cast<int>(std::min<std::size_t>(scenes.size(), AppConfig::encodersPerBank)));
    AppConfig config = uses_.configSource.config();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EncoderMapping mapping = freshMain(config, slots[i], {.colors = true, .icon = true});
        mapping.kind = TargetKind::obs;
        mapping.obsTurn = OBSTurn::none;
        mapping.obsPush = OBSPush::scene;
        mapping.obsScene = scenes[i];
        config.setMapping(mapping);
    }
    uses_.configSource.setConfig(std::move(config));
    return slots;
}

// MARK: Clearing

void EngineAutoMap::clearControls(const std::set<std::int64_t>& banks,
                                  const std::set<std::int64_t>& keeping) {
    AppConfig config = uses_.configSource.config();
    for (const auto bank : banks) {
        if (bank < 0 || bank >= AppConfig::bankCount) continue;
        for (const auto slot : DeviceSetup::slots(static_cast<int>(bank))) {
            if (keeping.contains(slot) || isLocked(slot)) continue;
            config.setMapping(freshMain(config, slot, {}));
            config.setMapping(freshShift(slot));
        }
    }
    uses_.configSource.setConfig(std::move(config));
}

void EngineAutoMap::clearRest(const std::vector<std::int64_t>& mapped, const AppConfig& before) {
    if (mapped.empty()) return;
    std::set<std::int64_t> slots;
    for (const auto id : mapped) {
        if (id < 0 || id >= AppConfig::layerSlotCount) continue;
        slots.insert(id % kShiftOffset);
    }
    std::set<std::int64_t> banks;
    for (const auto slot : slots) banks.insert(AppConfig::bankOfSlot(slot));
    clearControls(banks, slots);

    AppConfig config = uses_.configSource.config();
    for (const auto slot : slots) {
        const auto* now = storedShift(config, slot);
        const auto* then = storedShift(before, slot);
        if (now == nullptr || then == nullptr || !(*now == *then) || isLocked(slot)) continue;
        config.setMapping(freshShift(slot));
    }
    uses_.configSource.setConfig(std::move(config));
}

}  // namespace veldrin
