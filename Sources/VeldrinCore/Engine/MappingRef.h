#pragma once

#include <optional>

#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

// The effective mapping of a layer id, read without copying where possible: a main-layer
// mapping is the stored record itself; a Shift-layer mapping is composed (it carries the main
// layer's hardware numbers) and held here. The reference stays valid only until the
// configuration is next assigned.
class MappingRef {
  public:
    MappingRef(const AppConfig& config, std::int64_t id) {
        if (id >= 0 && id < AppConfig::slotCount &&
            static_cast<std::size_t>(id) < config.mappings.size()) {
            mapping_ = &config.mappings[static_cast<std::size_t>(id)];
        } else {
            composed_ = config.mapping(id);
            mapping_ = &*composed_;
        }
    }
    MappingRef(const MappingRef&) = delete;
    MappingRef& operator=(const MappingRef&) = delete;

    const EncoderMapping& operator*() const { return *mapping_; }
    const EncoderMapping* operator->() const { return mapping_; }

  private:
    std::optional<EncoderMapping> composed_;
    const EncoderMapping* mapping_ = nullptr;
};

}  // namespace veldrin
