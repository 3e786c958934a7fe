#include "VeldrinCore/Model/DeviceSetup.h"

#include <tuple>

#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {
namespace {

// Copies the covered banks' mappings and names from one side to the other. Slots that
// either side's lists do not reach are left alone.
void copyCoveredBanks(const DeviceSetup& setup, const std::vector<EncoderMapping>& fromMain,
                      const std::vector<EncoderMapping>& fromShift,
                      const std::vector<std::string>& fromNames,
                      std::vector<EncoderMapping>& toMain, std::vector<EncoderMapping>& toShift,
                      std::vector<std::string>& toNames) {
    for (int bank = 0; bank < AppConfig::bankCount; ++bank) {
        if (!setup.covers(bank)) continue;
        for (const auto slot : DeviceSetup::slots(bank)) {
            const auto s = static_cast<std::size_t>(slot);
            if (s >= fromMain.size() || s >= fromShift.size() || s >= toMain.size() ||
                s >= toShift.size()) {
                continue;
            }
            toMain[s] = fromMain[s];
            toShift[s] = fromShift[s];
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

Json JsonCoding<DeviceSetup>::encode(const DeviceSetup& setup) {
    std::optional<std::vector<std::int64_t>> banks;
    if (setup.banks) banks.emplace(setup.banks->begin(), setup.banks->end());
    return JsonObjectWriter()
        .set("id", setup.id)
        .set("name", setup.name)
        .set("banks", banks)
        .set("mappings", setup.mappings)
        .set("shiftMappings", setup.shiftMappings)
        .set("bankNames", setup.bankNames)
        .set("whileRunning", setup.whileRunning)
        .take();
}

DeviceSetup JsonCoding<DeviceSetup>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    DeviceSetup setup;
    setup.id = r.required<Uuid>("id");
    setup.name = r.required<std::string>("name");
    if (auto banks = r.optional<std::vector<std::int64_t>>("banks")) {
        setup.banks.emplace(banks->begin(), banks->end());
    }
    setup.mappings = r.required<std::vector<EncoderMapping>>("mappings");
    setup.shiftMappings = r.required<std::vector<EncoderMapping>>("shiftMappings");
    setup.bankNames = r.required<std::vector<std::string>>("bankNames");
    setup.whileRunning = r.optional<std::string>("whileRunning");
    return setup;
}

}  // namespace veldrin
