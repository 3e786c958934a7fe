#include "VeldrinCore/Targets/UA/UAMidiControlPresetImport.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"

namespace veldrin {

UAMidiControlPresetImportResult importUAMidiControlPreset(ControlEngine& engine,
                                                          const UAMidiControlPresets& presets) {
    const AppConfig& config = engine.config();
    auto entries = presets.entries(config.encoderChannel, config.pushChannel);
    if (auto* error = std::get_if<UAMidiControlImport::ReadError>(&entries)) return *error;
    return engine.controlMoves().importUAMidiControl(
        std::get<std::vector<UAMidiControlImport::Entry>>(entries));
}

}  // namespace veldrin
