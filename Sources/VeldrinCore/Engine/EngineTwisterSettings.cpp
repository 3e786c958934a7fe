#include "VeldrinCore/Engine/EngineTwisterSettings.h"

#include <algorithm>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

namespace {

// The channel every entry names, when they agree and it lies in 1–16.
std::optional<std::int64_t> shared(const std::vector<int>& channels) {
    if (channels.empty()) return std::nullopt;
    const int first = channels.front();
    if (!std::all_of(channels.begin(), channels.end(), [&](int c) { return c == first; })) {
        return std::nullopt;
    }
    if (first < 1 || first > 16) return std::nullopt;
    return first;
}

}  // namespace

void EngineTwisterSettings::loadStored() {
    const auto stored = uses_.defaults.documentValue(uses_.settingsKey);
    if (!stored) return;
    const Json json = parseJson(*stored);
    if (json.is_discarded()) return;
    if (auto settings = tryFromJson<TwisterSettings>(json)) {
        settings_ = std::make_shared<const TwisterSettings>(std::move(*settings));
    }
}

void EngineTwisterSettings::readTwisterSettings() {
    if (uses_.connectsToHardware) uses_.driver.readSettings();
}

std::vector<TwisterProblem> EngineTwisterSettings::twisterProblems() const {
    const auto& settings = *settings_;
    if (!settings) return {};
    return uses_.driver.problems(*settings);
}

void EngineTwisterSettings::readStarted() {
    readState_ = TwisterReadState{TwisterReadState::Phase::reading, {}};
}

void EngineTwisterSettings::readFailed(const std::string& reason) {
    readState_ = TwisterReadState{TwisterReadState::Phase::failed, reason};
}

void EngineTwisterSettings::read(const std::shared_ptr<const TwisterSettings>& settings,
                                 int missing) {
    if (!settings) return;
    settings_ = settings;
    if (uses_.connectsToHardware) {
        const std::string text = toJson(*settings).dump();
        uses_.defaults.setData(uses_.settingsKey, Bytes(text.begin(), text.end()));
    }
    if (missing == 0) {
        readState_ = TwisterReadState{};
    } else {
        readState_ = TwisterReadState{TwisterReadState::Phase::failed,
                                      std::to_string(missing) + " knobs didn't answer."};
    }
    applyTwisterSettings(*settings);
    if (*uses_.ledTestEnabled) return;
    const auto isBlack = [](const std::optional<std::int64_t>& color) { return color == 0; };
    for (const auto& mapping : uses_.layers.activeMappings()) {
        if (isBlack(mapping.offColor) || isBlack(mapping.onColor)) {
            uses_.sendIndicator(mapping);
        }
    }
}

// Adopts the knobs' MIDI numbers, push modes and ring styles, the channels every knob agrees
// on and the global channel and brightness values; no undo step.
void EngineTwisterSettings::applyTwisterSettings(const TwisterSettings& settings) {
    AppConfig adopted = uses_.configSource.config();
    std::vector<int> encoderChannels;
    std::vector<int> pushChannels;
    std::vector<int> shiftChannels;
    for (std::size_t i = 0; i < settings.knobs.size() && i < adopted.mappings.size(); ++i) {
        const auto& knob = settings.knobs[i];
        if (!knob) continue;
        auto& mapping = adopted.mappings[i];
        mapping.encoderCC = knob->encoderNumber;
        mapping.pushCC = knob->switchNumber;
        if (const auto* midi = std::get_if<TwisterSwitchAction::Midi>(&knob->switchAction.value)) {
            mapping.pushMode = midi->mode;
            pushChannels.push_back(knob->switchChannel);
        }
        if (knob->ringStyle) mapping.ringStyle = *knob->ringStyle;
        encoderChannels.push_back(knob->encoderChannel);
        if (knob->shiftChannel) shiftChannels.push_back(*knob->shiftChannel);
    }
    if (const auto channel = shared(encoderChannels)) adopted.encoderChannel = *channel;
    if (const auto channel = shared(pushChannels)) adopted.pushChannel = *channel;
    if (const auto channel = shared(shiftChannels)) adopted.hardwareShiftChannel = *channel;
    const auto& global = settings.global;
    if (global.systemChannel && *global.systemChannel >= 1 && *global.systemChannel <= 16) {
        adopted.systemChannel = *global.systemChannel;
    }
    if (global.rgbBrightness) adopted.rgbBrightness = *global.rgbBrightness;
    if (global.indicatorBrightness) adopted.indicatorBrightness = *global.indicatorBrightness;

    if (adopted == uses_.configSource.config()) return;
    uses_.assignWithoutUndo(std::move(adopted));
}

}  // namespace veldrin
