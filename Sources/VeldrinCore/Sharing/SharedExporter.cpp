#include "VeldrinCore/Sharing/SharedExporter.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Engine/AutoMapSources.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Platform/Clock.h"

namespace veldrin {

SharedExporter::SharedExporter(const ControlEngine& engine, const AutoMapSources& sources,
                               std::optional<std::string> appVersion)
    : engine_(engine), sources_(sources), appVersion_(std::move(appVersion)) {}

const DeviceProfile* SharedExporter::deviceDescription(const ControlEngine& engine) {
    const auto* driver = dynamic_cast<const ProfileDriver*>(&engine.driver());
    return driver ? &driver->description() : nullptr;
}

SharedFile SharedExporter::newFile(SharedFile::Kind kind) const {
    SharedFile file;
    file.kind = kind;
    file.controller = engine_.layout().shortName;
    file.controllerName = engine_.layout().deviceName;
    if (const DeviceProfile* description = deviceDescription(engine_)) file.device = *description;
    file.createdAt = static_cast<std::int64_t>(std::floor(engine_.services().clock.date()));
    file.appVersion = appVersion_;
    return file;
}

std::optional<SharedFile> SharedExporter::sharedController() const {
    if (!deviceDescription(engine_)) return std::nullopt;
    return newFile(SharedFile::Kind::controller);
}

SharedFile SharedExporter::sharedSetup(const std::string& name, const NamesFunction& names) const {
    const ControllerLayout& layout = engine_.layout();
    const AppConfig& config = engine_.config();
    SharedFile file = newFile(SharedFile::Kind::setup);
    file.setupName = name;

    const std::vector<UAChannel> channels = sources_.uaChannels();
    std::vector<SharedControl> controls;
    for (int bank = 0; bank < layout.bankCount; ++bank) {
        for (int control = 0; control < layout.controlsPerBank; ++control) {
            const auto slot = static_cast<std::size_t>(AppConfig::slot(bank, control));
            // The layers as stored, not through the Shift-layer rules.
            if (slot < config.mappings.size()) {
                if (auto shared =
                        exported(config.mappings[slot], {bank, control, false}, channels, names)) {
                    controls.push_back(std::move(*shared));
                }
            }
            if (slot < config.shiftMappings.size()) {
                if (auto shared = exported(config.shiftMappings[slot], {bank, control, true},
                                           channels, names)) {
                    controls.push_back(std::move(*shared));
                }
            }
        }
    }
    file.controls = std::move(controls);

    std::vector<std::string> bankNames;
    for (int bank = 0; bank < layout.bankCount; ++bank) {
        const auto index = static_cast<std::size_t>(bank);
        bankNames.push_back(index < config.bankNames.size() ? config.bankNames[index] : "");
    }
    file.bankNames = std::move(bankNames);
    return file;
}

std::optional<SharedControl> SharedExporter::exported(const EncoderMapping& mapping, Place place,
                                                      const std::vector<UAChannel>& channels,
                                                      const NamesFunction& names) {
    const bool hasColor = mapping.offColor.has_value() || mapping.onColor.has_value();
    if (mapping.kind == TargetKind::none && !mapping.isLocked &&
        (place.isShiftLayer || !hasColor)) {
        return std::nullopt;
    }
    SharedControl shared;
    shared.bank = place.bank;
    shared.control = place.control;
    shared.isShiftLayer = place.isShiftLayer;
    shared.mapping = mapping;
    SharedControl::Names table = names ? names(mapping) : SharedControl::Names{};
    if (mapping.kind == TargetKind::uaConsole) {
        for (const UAChannel& channel : channels) {
            if (channel.path == mapping.parameter) {
                table.insert_or_assign(std::string(SharedControl::kUA), channel.name);
                break;
            }
        }
    }
    if (!table.empty()) shared.names = std::move(table);
    return shared;
}

SharedExporter::NamesFunction SharedExporter::hueNames(std::vector<HueResource> resources) {
    return [resources = std::move(resources)](const EncoderMapping& mapping) {
        SharedControl::Names names;
        if (mapping.kind != TargetKind::hueLight) return names;
        const auto target = std::find_if(resources.begin(), resources.end(), [&](const auto& r) {
            return r.id() == mapping.parameter;
        });
        if (target == resources.end()) return names;
        names.emplace(SharedControl::kHue, target->name);
        names.emplace(SharedControl::kHueKind, rawValue(target->kind));
        if (target->kind != HueResource::Kind::light) return names;
        const auto room = std::find_if(resources.begin(), resources.end(), [&](const auto& r) {
            if (r.kind != HueResource::Kind::room || !r.lightIDs) return false;
            const auto& lights = *r.lightIDs;
            return std::find(lights.begin(), lights.end(), target->hueID) != lights.end();
        });
        if (room != resources.end()) names.emplace(SharedControl::kHueRoom, room->name);
        return names;
    };
}

std::string SharedExporter::suggestedSetupName() const {
    if (const DeviceSetup* active = engine_.setups().activeSetup()) return active->name;
    return engine_.layout().shortName + " Setup";
}

}  // namespace veldrin
