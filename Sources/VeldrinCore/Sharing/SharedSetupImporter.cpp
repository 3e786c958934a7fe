#include "VeldrinCore/Sharing/SharedSetupImporter.h"

#include <algorithm>

#include "VeldrinCore/Engine/AutoMapSources.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Foundation/TextEquality.h"
#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin {

namespace {

// `mapping` with this controller's MIDI numbers, push mode and ring style from `own`.
EncoderMapping withOwnNumbers(EncoderMapping mapping, const EncoderMapping& own) {
    mapping.encoderCC = own.encoderCC;
    mapping.pushCC = own.pushCC;
    mapping.pushMode = own.pushMode;
    mapping.ringStyle = own.ringStyle;
    return mapping;
}

}  // namespace

SharedSetupImporter::SharedSetupImporter(ControlEngine& engine, const AutoMapSources& sources)
    : engine_(engine), sources_(sources) {}

SharedSetupResolver::Result SharedSetupImporter::resolved(const SharedFile& file,
                                                          const FindHue& findHue) const {
    const SharedSetupResolver resolver(engine_.layout(), sources_.uaChannels(),
                                       sources_.obsSceneNames());
    return resolver.resolve(file, findHue);
}

SharedImportReview SharedSetupImporter::review(const SharedFile& file,
                                               const FindHue& findHue) const {
    return resolved(file, findHue).review;
}

std::optional<Uuid> SharedSetupImporter::importSetup(const SharedFile& file,
                                                     const FindHue& findHue) {
    if (file.kind != SharedFile::Kind::setup) return std::nullopt;
    const auto controls = resolved(file, findHue).controls;

    const AppConfig& current = engine_.config();
    AppConfig copy = current;
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        const EncoderMapping own = index < current.mappings.size()
                                       ? current.mappings[index]
                                       : EncoderMapping::factoryDefault(slot);
        copy.setMapping(withOwnNumbers(EncoderMapping::factoryDefault(slot), own));
        EncoderMapping shift = EncoderMapping::factoryDefault(slot);
        shift.id = slot + AppConfig::slotCount;
        copy.setMapping(shift);
    }
    for (const SharedControl& control : controls) {
        const auto slot =
            AppConfig::slot(static_cast<int>(control.bank), static_cast<int>(control.control));
        EncoderMapping mapping = withOwnNumbers(control.mapping, copy.mapping(slot));
        mapping.id = control.isShiftLayer ? slot + AppConfig::slotCount : slot;
        copy.setMapping(mapping);
    }
    if (file.bankNames) {
        const std::size_t count = std::min(file.bankNames->size(), copy.bankNames.size());
        for (std::size_t i = 0; i < count; ++i) copy.bankNames[i] = (*file.bankNames)[i];
    }
    const std::string name = uniqueSetupName(file.setupName.value_or("Shared Setup"));
    return engine_.setups().addSetup(name, copy);
}

std::string SharedSetupImporter::uniqueSetupName(const std::string& base) const {
    const auto& setups = engine_.setups().setupList().get();
    const auto taken = [&](const std::string& name) {
        return std::any_of(setups.begin(), setups.end(),
                           [&](const DeviceSetup& setup) { return text::equal(setup.name, name); });
    };
    if (!taken(base)) return base;
    for (int n = 2;; ++n) {
        std::string candidate = base + " " + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace veldrin
