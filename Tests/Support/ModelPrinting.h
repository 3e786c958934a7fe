#pragma once

#include <ostream>

#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"

// Test failures show model records as their JSON instead of raw bytes.
namespace veldrin {

inline void PrintTo(const EncoderMapping& mapping, std::ostream* os) {
    *os << toJson(mapping).dump();
}

inline void PrintTo(const AppConfig& config, std::ostream* os) {
    *os << "AppConfig with bank names " << toJson(config.bankNames).dump();
}

}  // namespace veldrin
