#include "VeldrinCore/Model/DeviceSetup.h"

#include <tuple>

#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {
namespace {

void put(std::vector<EncoderMapping>& layer, std::size_t slot, const EncoderMapping& mapping) {
    layer[slot] = mapping;
}

// A configuration's layer takes the mapping as a new entry, leaving the shared one alone.
void put(MappingLayer& layer, std::size_t slot, const EncoderMapping& mapping) {
    layer.set(slot, mapping);
}

// Copies the covered banks' mappings and names from one side to the other (a setup's lists
// and a configuration's layers). Slots that either side's lists do not reach are left alone.
template <typename From, typename To>
void copyCoveredBanks(const DeviceSetup& setup, const From& fromMain, const From& fromShift,
                      const std::vector<std::string>& fromNames, To& toMain, To& toShift,
                      std::vector<std::string>& toNames) {
    for (int bank = 0; bank < AppConfig::bankCount; ++bank) {
        if (!setup.covers(bank)) continue;
        for (const auto slot : DeviceSetup::slots(bank)) {
            const auto s = static_cast<std::size_t>(slot);
            if (s >= fromMain.size() || s >= fromShift.size() || s >= toMain.size() ||
                s >= toShift.size()) {
                continue;
            }
            put(toMain, s, fromMain[s]);
            put(toShift, s, fromShift[s]);
        }
        const auto b = static_cast<std::size_t>(bank);
        if (b < fromNames.size() && b < toNames.size()) toNames[b] = fromNames[b];
    }
}

auto allFields(const DeviceSetup& s) {
    return std::tie(s.id, s.name, s.banks, s.mappings, s.shiftMappings, s.bankNames,
                    s.whileRunning);
}

}  // namespace

std::vector<std::int64_t> DeviceSetup::slots(int bank) {
    std::vector<std::int64_t> result;
    result.reserve(AppConfig::encodersPerBank);
    for (int control = 0; control < AppConfig::encodersPerBank; ++control) {
        result.push_back(AppConfig::slot(bank, control));
    }
    return result;
}

bool DeviceSetup::covers(std::int64_t bank) const {
    return !banks || banks->contains(bank);
}

DeviceSetup DeviceSetup::capturing(const AppConfig& config) const {
    DeviceSetup result = *this;
    copyCoveredBanks(*this, config.mappings, config.shiftMappings, config.bankNames,
                     result.mappings, result.shiftMappings, result.bankNames);
    return result;
}

AppConfig DeviceSetup::applied(const AppConfig& config) const {
    AppConfig result = config;
    copyCoveredBanks(*this, mappings, shiftMappings, bankNames, result.mappings,
                     result.shiftMappings, result.bankNames);
    return result;
}

bool operator==(const DeviceSetup& a, const DeviceSetup& b) {
    return text::fieldsEqual(allFields(a), allFields(b));
}

}  // namespace veldrin
