#include "VeldrinCore/Model/AppConfig.h"

#include <algorithm>
#include <tuple>

#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {
namespace {

std::vector<EncoderMapping> factoryMainLayer() {
    std::vector<EncoderMapping> layer;
    layer.reserve(AppConfig::slotCount);
    for (int s = 0; s < AppConfig::slotCount; ++s) {
        layer.push_back(EncoderMapping::factoryDefault(s));
    }
    return layer;
}

// The Shift layer of a new configuration: the factory record of each slot, moved to the
// Shift layer (its MIDI numbers stay those of the slot).
std::vector<EncoderMapping> factoryShiftLayer() {
    std::vector<EncoderMapping> layer;
    layer.reserve(AppConfig::slotCount);
    for (int s = 0; s < AppConfig::slotCount; ++s) {
        auto mapping = EncoderMapping::factoryDefault(s);
        mapping.id = s + AppConfig::slotCount;
        layer.push_back(std::move(mapping));
    }
    return layer;
}

std::int64_t clampedToMidi(std::int64_t number) {
    return std::clamp<std::int64_t>(number, 0, 127);
}

auto allFields(const AppConfig& c) {
    return std::tie(c.encoderChannel, c.pushChannel, c.systemChannel, c.syncBankToTwister,
                    c.mappings, c.shiftMappings, c.shiftButton, c.meterButton,
                    c.hardwareShiftChannel, c.rgbBrightness, c.indicatorBrightness, c.network,
                    c.bankNames, c.knobSensitivity, c.wheelSensitivity);
}

}  // namespace

AppConfig::AppConfig() : AppConfig(factoryMainLayer()) {}

AppConfig::AppConfig(std::vector<EncoderMapping> mainLayer)
    : mappings(std::move(mainLayer)),
      shiftMappings(factoryShiftLayer()),
      bankNames(bankCount, std::string()) {}

const AppConfig& AppConfig::defaultConfig() {
    static const AppConfig config;
    return config;
}

std::int64_t AppConfig::slot(int bank, int control) {
    const std::int64_t b = bank;
    const std::int64_t c = control;
    return (c / twisterControlsPerBank) * encodersPerBank + b * twisterControlsPerBank +
           c % twisterControlsPerBank;
}

std::int64_t AppConfig::bankOfSlot(std::int64_t slot) {
    const std::int64_t s = slot % slotCount;
    return (s % encodersPerBank) / twisterControlsPerBank;
}

std::int64_t AppConfig::controlOfSlot(std::int64_t slot) {
    const std::int64_t s = slot % slotCount;
    return (s / encodersPerBank) * twisterControlsPerBank + s % twisterControlsPerBank;
}

EncoderMapping AppConfig::mapping(std::int64_t layerID) const {
    if (layerID < 0 || layerID >= layerSlotCount) return EncoderMapping::factoryDefault(layerID);
    const auto index = static_cast<std::size_t>(layerID % slotCount);
    if (layerID < slotCount) {
        if (index < mappings.size()) return mappings[index];
        return EncoderMapping::factoryDefault(layerID);
    }
    if (index >= shiftMappings.size()) return EncoderMapping::factoryDefault(layerID);
    EncoderMapping result = shiftMappings[index];
    result.id = layerID;
    // Both layers of a control use the same MIDI numbers, push mode and ring style.
    if (index < mappings.size()) {
        const auto& main = mappings[index];
        result.encoderCC = main.encoderCC;
        result.pushCC = main.pushCC;
        result.pushMode = main.pushMode;
        result.ringStyle = main.ringStyle;
    }
    return result;
}

void AppConfig::setMapping(const EncoderMapping& mapping) {
    if (mapping.id < 0 || mapping.id >= layerSlotCount) return;
    auto& layer = mapping.id < slotCount ? mappings : shiftMappings;
    const auto index = static_cast<std::size_t>(mapping.id % slotCount);
    if (index < layer.size()) layer.set(index, mapping);
}

bool AppConfig::sharesMapping(const AppConfig& other, std::int64_t layerID) const {
    if (layerID < 0 || layerID >= layerSlotCount) return true;
    const auto index = static_cast<std::size_t>(layerID % slotCount);
    if (!mappings.sharesEntry(other.mappings, index)) return false;
    return layerID < slotCount || shiftMappings.sharesEntry(other.shiftMappings, index);
}

bool AppConfig::hasShiftLayer(std::int64_t slot) const {
    if (slot < 0 || slot >= slotCount) return false;
    const auto index = static_cast<std::size_t>(slot);
    if (index >= mappings.size() || index >= shiftMappings.size()) return false;
    return shiftMappings[index].kind != TargetKind::none && !mappings[index].isLocked;
}

std::vector<EncoderMapping> AppConfig::conflicts(const EncoderMapping& mapping) const {
    const auto encoderCC = clampedToMidi(mapping.encoderCC);
    const auto pushCC = clampedToMidi(mapping.pushCC);
    std::vector<EncoderMapping> clashes;
    for (const auto& other : mappings) {
        if (other.id == mapping.id) continue;
        // Only the sixteen controls a bank of a Twister has (slots 0–63) take part.
        if (controlOfSlot(other.id) >= twisterControlsPerBank) continue;
        if (clampedToMidi(other.encoderCC) == encoderCC || clampedToMidi(other.pushCC) == pushCC) {
            clashes.push_back(other);
        }
    }
    return clashes;
}

std::string AppConfig::bankName(std::int64_t bank) const {
    if (bank >= 0 && static_cast<std::uint64_t>(bank) < bankNames.size()) {
        auto trimmed = text::trimmingWhitespace(bankNames[static_cast<std::size_t>(bank)]);
        if (!trimmed.empty()) return trimmed;
    }
    // Counted from 1; unsigned so that the largest index still has a successor.
    if (bank >= 0) return "Bank " + std::to_string(static_cast<std::uint64_t>(bank) + 1);
    return "Bank " + std::to_string(bank + 1);
}

bool operator==(const AppConfig& a, const AppConfig& b) {
    return text::fieldsEqual(allFields(a), allFields(b));
}

}  // namespace veldrin
