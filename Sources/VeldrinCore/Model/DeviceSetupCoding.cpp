#include "VeldrinCore/Model/DeviceSetup.h"

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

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
