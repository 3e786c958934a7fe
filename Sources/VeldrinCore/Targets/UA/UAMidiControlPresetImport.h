#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

namespace veldrin {

class ControlEngine;
class UAMidiControlPresets;

// Imports UA Midi Control's current preset into a controller: its entries for the
// controller's encoder and push channels become UA Console assignments of the matching
// controls, as one configuration change. Gives the slots written, or the reason the preset
// could not be read (nothing changes then).
using UAMidiControlPresetImportResult =
    std::variant<std::vector<std::int64_t>, UAMidiControlImport::ReadError>;

UAMidiControlPresetImportResult importUAMidiControlPreset(ControlEngine& engine,
                                                          const UAMidiControlPresets& presets);

}  // namespace veldrin
